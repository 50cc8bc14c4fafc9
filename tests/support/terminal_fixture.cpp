/*
 * Feeds bytes to libvterm and reads back the cells, colours and cursor that its screen model holds
 * after them. Title, cursor visibility and alternate screen come by callback instead and collect
 * in properties_. Callers count rows and columns from 1 and libvterm from 0, so positions are
 * shifted on the way in and out.
 */
#include "support/terminal_fixture.h"

#include <vterm.h>

namespace testing_support {
namespace {

VTermScreenCell cell_at(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

// The conversion rewrites the colour in place, so it works on a copy; red, green and blue of 0x95
// give 0x959595.
std::uint32_t rgb_of(VTermScreen* screen, VTermColor colour) {
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return std::uint32_t{colour.rgb.red} << 16 | std::uint32_t{colour.rgb.green} << 8 | colour.rgb.blue;
}

int index_of(const VTermColor& colour) { return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1; }

int note_property(VTermProp property, VTermValue* value, void* user) {
  auto& properties = *static_cast<EmulatedTerminal::Properties*>(user);
  switch (property) {
    case VTERM_PROP_TITLE: properties.title = value->string; break;
    case VTERM_PROP_CURSORVISIBLE: properties.cursor_visible = value->boolean != 0; break;
    case VTERM_PROP_ALTSCREEN: properties.alternate_screen = value->boolean != 0; break;
    default: break;
  }
  // Returning 0 would make libvterm refuse the change, so ignored properties are accepted too.
  return 1;
}

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, note_property, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rows, int columns)
    : vterm_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(vterm_)) {
  vterm_set_utf8(vterm_, 1);
  // Registered before the reset, so that the properties the reset reports already reach
  // properties_.
  vterm_screen_set_callbacks(screen_, &kCallbacks, &properties_);
  // Without this libvterm has no second buffer and ignores a program's switch to the alternate
  // screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the VTerm and is freed with it.
EmulatedTerminal::~EmulatedTerminal() { vterm_free(vterm_); }

void EmulatedTerminal::write(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

char32_t EmulatedTerminal::glyph(int row, int column) const { return cell_at(screen_, row, column).chars[0]; }

std::string EmulatedTerminal::row_text(int row, int columns) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const char32_t shown = glyph(row, column);
    text += shown == 0 ? ' ' : shown < 0x80 ? static_cast<char>(shown) : '~';
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::uint32_t EmulatedTerminal::foreground(int row, int column) const {
  return rgb_of(screen_, cell_at(screen_, row, column).fg);
}

std::uint32_t EmulatedTerminal::background(int row, int column) const {
  return rgb_of(screen_, cell_at(screen_, row, column).bg);
}

int EmulatedTerminal::foreground_index(int row, int column) const {
  return index_of(cell_at(screen_, row, column).fg);
}

int EmulatedTerminal::background_index(int row, int column) const {
  return index_of(cell_at(screen_, row, column).bg);
}

int EmulatedTerminal::cursor_row() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int EmulatedTerminal::cursor_column() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

}  // namespace testing_support
