// Chapters and audio jump marks: up to 16 chapter start frames and, for a
// video with audio, one jump mark per chapter (the sample at which that
// chapter's audio starts). Both lists are typed or taken from the reuse files
// an earlier run wrote; they fill the 64-byte chapter area of the image.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/errors.h"
#include "common/line_entry.h"
#include "common/number_text.h"
#include "common/checked_text_writer.h"
#include "common/file_operations.h"
#include "common/open_without_dialog.h"
#include "common/text_reader.h"
#include "reelstow/dialogue.h"
#include "reelstow/reu_image.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

const std::string kChaptersFile = "chapters.txt";
const std::string kAudioJumpMarksFile = "chapters_audio.txt";

// Each table of the chapter area has 16 entries of 2 bytes; the audio jump
// table follows the chapter table at +32.
constexpr std::size_t kTableEntries = 16;
constexpr std::size_t kAudioJumpTableOffset = 32;
constexpr std::size_t kLastChapterAreaAddress = 16777216 - 64;

/// An index into KAPITEL or KAPITEL_AUDIO from one of their counts.
std::size_t count_index(float count) { return common::to_index(count, kTableEntries); }

/// The two bytes of a table entry before the whole-number rounding makes
/// them bytes: the high byte floor(v / 256), then the low byte.
struct EntryParts {
  long double high;
  long double low;
};

EntryParts entry_parts(long double v) {
  const long double high = common::floor_of(v / 256);
  return {high, v - 256 * high};
}

/// A table entry: high byte first.
std::string table_entry(long double v) {
  const EntryParts parts = entry_parts(v);
  return {static_cast<char>(common::to_byte(parts.high)), static_cast<char>(common::to_byte(parts.low))};
}

/// The values entry k may take: whole numbers from `lowest` to `highest`.
struct EntryBounds {
  long double lowest;
  long double highest;
};

/// The bounds of entry k of a table, given the entry before it.
using BoundsAt = EntryBounds (*)(const State& s, long double previous, float k);

/// Why a value cannot be an entry within its bounds.
enum class EntryFault { kNone, kNotWhole, kBelow, kAbove };

/// The rule that the typed entry and the check of a reuse file share: a whole
/// number within the bounds of its place. Such a value also fits its table
/// entry: a frame number is at most 65534, and a mark lies on the track,
/// which ends within page 65535.
EntryFault entry_fault(long double v, EntryBounds bounds) {
  if (v != common::floor_of(v)) return EntryFault::kNotWhole;
  if (v < bounds.lowest) return EntryFault::kBelow;
  if (v > bounds.highest) return EntryFault::kAbove;
  return EntryFault::kNone;
}

/// Zero only as "0": an entry such as 00, 0.0, -0 or one without a leading
/// number is refused though its text number is 0.
bool zero_typed_as_zero(const State& s, long double v) { return v != 0 || s.A == "0"; }

/// The number text as a sentence names a value: behind one blank whatever
/// its sign (a negative number's text has its "-" where another has a blank).
template <typename Value>
std::string named_value(Value v) {
  const std::string text = common::number_text(v);
  return text[0] == '-' ? " " + text : text;
}

void write_into_chapter_area(State& s, std::size_t offset, const std::string& bytes) {
  const std::size_t address = common::to_index(s.KAPITELSTART, kLastChapterAreaAddress);
  write_to_image(s, static_cast<std::int64_t>(address + offset), bytes);
}

/// A range line: the text, the last allowed number as a number item, ")".
template <typename Number>
void print_range_line(State& s, std::string_view german, std::string_view english, Number last) {
  s.console.print_item(s.say(german, english));
  s.console.print_number_item(last);
  s.console.print_line(")");
}

/// Offers to take the reuse file when it exists; 1 when it is taken, else 0.
float reuse_offer(State& s, const std::string& name, std::string_view german_what,
                  std::string_view english_what) {
  if (!common::file_exists(name)) return 0;
  s.console.line_end();
  if (s.SPRACHE == "de") {
    s.console.print_line(name + " gefunden. Moechtest du sie nutzen,");
    s.console.print_line("statt " + std::string(german_what) + " erneut einzugeben (j/n) ?");
  } else {
    s.console.print_line(name + " found. Do you want to use it");
    s.console.print_line("instead of reentering " + std::string(english_what) + " (y/n) ?");
  }
  return yes_no_question(s);
}

/// The values of a reuse file, whether the file could be read at all, and
/// whether one of them lay outside the range of its number type (it then
/// reads as 0, which must not pass for it).
template <typename Value>
struct ReuseValues {
  std::vector<Value> values;
  bool unreadable = false;
  bool out_of_range = false;
};

/// Reads the numeric fields of a reuse file until its end. Reading stops
/// after 17 values: one more than a table holds is enough to refuse it.
template <typename Value>
ReuseValues<Value> read_reuse_values(const std::string& name) {
  ReuseValues<Value> read;
  // The open reads the file whole.
  std::optional<common::TextReader> file = common::open_without_dialog<common::TextReader>(name);
  read.unreadable = !file;
  if (!file) return read;
  const common::CaughtErrors overflow({common::kOverflow});
  while (!file->at_end() && read.values.size() <= kTableEntries) {
    if constexpr (std::is_same_v<Value, float>) {
      read.values.push_back(file->read_float_field());
    } else {
      read.values.push_back(file->read_int32_field());
    }
  }
  file->close();
  read.out_of_range = overflow.any();
  return read;
}

/// The phrases that say why v cannot be entry k: not whole, or the bound of
/// its place that it passes.
template <typename Value>
std::vector<std::string> entry_fault_phrases(const State& s, Value v, EntryFault fault, EntryBounds bounds, float k) {
  std::vector<std::string> phrases{std::string(s.say("der Wert", "the value")) + named_value(v)};
  if (fault == EntryFault::kNotWhole) {
    phrases.emplace_back(s.say("ist keine ganze Zahl", "is not a whole number"));
    return phrases;
  }
  const bool below = fault == EntryFault::kBelow;
  const std::int64_t bound = common::round_whole(below ? bounds.lowest : bounds.highest);
  phrases.push_back(std::string(below ? s.say("ist kleiner als", "is below") : s.say("ist groesser als", "is above")) +
                    named_value(bound) + ",");
  phrases.push_back(std::string(below ? s.say("der niedrigste fuer Kapitel", "the lowest for chapter")
                                      : s.say("der hoechste fuer Kapitel", "the highest for chapter")) +
                    named_value(k));
  return phrases;
}

/// The phrases that say why the first value of a reuse file that the typed
/// entry would refuse at its place cannot be taken; none when every value
/// can. The entry before the first is the table's element 0.
template <typename Value>
std::vector<std::string> misplaced_value(const State& s, const ReuseValues<Value>& read, long double before_first,
                                         BoundsAt bounds_at) {
  long double previous = before_first;
  float k = 1;
  for (Value v : read.values) {
    const EntryBounds bounds = bounds_at(s, previous, k);
    const EntryFault fault = entry_fault(v, bounds);
    if (fault != EntryFault::kNone) return entry_fault_phrases(s, v, fault, bounds, k);
    previous = v;
    k += 1;
  }
  return {};
}

/// Why a table cannot take the values of a reuse file, as the phrases of a
/// message: none, more than 16, one beyond its number type, or one that the
/// typed entry would refuse at its place; no phrase when it can take them.
template <typename Value>
std::vector<std::string> reuse_fault(const State& s, const ReuseValues<Value>& read, long double before_first,
                                     BoundsAt bounds_at) {
  if (read.values.empty()) return {std::string(s.say("kein Wert", "no value"))};
  if (read.values.size() > kTableEntries) return {std::string(s.say("mehr als 16 Werte", "more than 16 values"))};
  if (read.out_of_range)
    return {std::string(s.say("ein Wert", "a value")),
            std::string(s.say("liegt ausserhalb des Zahlenbereichs", "lies outside the number range"))};
  return misplaced_value(s, read, before_first, bounds_at);
}

/// Refuses reuse values that cannot be read or that their table cannot
/// take, with a message that names the file and the reason; true when refused.
template <typename Value>
bool refuse_reuse_values(State& s, const std::string& name, const ReuseValues<Value>& read, long double before_first,
                         BoundsAt bounds_at) {
  std::vector<std::string> refusal;
  if (read.unreadable) {
    refusal = {name + std::string(s.say(" kann nicht gelesen werden.", " cannot be read."))};
  } else {
    refusal = reuse_fault(s, read, before_first, bounds_at);
    if (refusal.empty()) return false;
    refusal.insert(refusal.begin(), name + std::string(s.say(" kann nicht genutzt werden:", " cannot be used:")));
  }
  s.console.line_end();
  s.console.print_phrases_line(refusal);
  s.console.print_line(s.say("Die Werte werden neu eingegeben.", "The values are entered anew."));
  return true;
}

/// Takes the values of a reuse file into the table; false (with a message)
/// when the file holds none, too many, or one the typed entry would refuse.
template <typename Value>
bool take_reuse_file(State& s, const std::string& name, std::array<Value, 17>& table, float& count,
                     BoundsAt bounds_at) {
  const ReuseValues<Value> read = read_reuse_values<Value>(name);
  if (refuse_reuse_values(s, name, read, table[0], bounds_at)) return false;
  for (Value v : read.values) {
    count += 1;
    table[count_index(count)] = v;
  }
  return true;
}

/// Writes elements 1 to count as number item lines, replacing an existing
/// file. When the file cannot be written this is said once; the values are
/// in the image already.
template <typename Value>
void write_reuse_file(State& s, const std::string& name, const std::array<Value, 17>& table, float count,
                      std::string_view german_still, std::string_view english_still) {
  common::CheckedTextWriter file(name);
  for (std::size_t i = 1; i <= count_index(count); ++i) file.write_number_item_line(table[i]);
  if (!file.close()) tell_unwritable_reuse_file(s, name, german_still, english_still);
}

/// Asks for chapter or mark k: the label, the last two characters of the
/// number text of k, a blank, and a text entry after "? " into A. Returns
/// the text number of A.
long double ask_entry(State& s, float k) {
  const std::string label =
      std::string(s.say("Kapitel ", "chapter ")) + common::last_two_characters(common::number_text(k)) + " ";
  s.A = common::text_question(s.console, label);
  return common::text_number(s.A);
}

/// Asks for entry k again and again until the rule accepts it; returns its value.
template <typename Rule>
long double ask_until_valid(State& s, float k, Rule valid) {
  for (;;) {
    const long double v = ask_entry(s, k);
    s.KAPITEL_GUELTIG = valid(v) ? 1 : 0;
    if (s.KAPITEL_GUELTIG == 1) return v;
    s.console.print_line(s.say("Ungueltige Eingabe ", "invalid input "));
  }
}

/// A chapter starts above the previous start (-1 before the first, so the
/// first may start at frame 0) and at the last frame at most.
EntryBounds chapter_start_bounds(const State& s, long double previous, float) {
  return {std::max(previous + 1, 0.0L), s.ANZAHL_PL_EINTRAEGE - 1};
}

/// A typed chapter start: "e", or a whole frame number within the bounds of
/// the next chapter; zero only written as "0".
bool chapter_start_valid(const State& s, long double v) {
  if (s.A == "e") return true;
  const EntryBounds bounds = chapter_start_bounds(s, s.KAPITEL[count_index(s.ANZAHL_KAPITEL)], s.ANZAHL_KAPITEL + 1);
  return zero_typed_as_zero(s, v) && entry_fault(v, bounds) == EntryFault::kNone;
}

void type_chapter_starts(State& s) {
  const float last = s.ANZAHL_PL_EINTRAEGE - 1;
  s.console.line_end();
  s.console.print_line(s.say("Es koennen bis zu 16 Kapitel angelegt werden.", "Up to 16 chapters can be generated."));
  print_range_line(s, "Eingabe der Bildnummer, bei der das Kapitel starten soll ( 0 -",
                   "Enter the frame number at which the chapter should start ( 0 -", last);
  print_lines(s, {"Die Bildnummern muessen in aufsteigender Reihenfolge eingegeben werden.", "e fuer Ende der Eingaben"},
              {"The frame numbers must be entered in ascending order.", "e to end inputs"});
  s.console.line_end();
  do {
    const long double v =
        ask_until_valid(s, s.ANZAHL_KAPITEL + 1, [&](long double x) { return chapter_start_valid(s, x); });
    if (s.A != "e") {
      s.ANZAHL_KAPITEL += 1;
      s.KAPITEL[count_index(s.ANZAHL_KAPITEL)] = static_cast<float>(v);
    }
  } while (s.A != "e" && s.ANZAHL_KAPITEL < 16 && s.KAPITEL[count_index(s.ANZAHL_KAPITEL)] < last);
}

void take_or_type_chapter_starts(State& s) {
  s.CHAPTERS_TXT = reuse_offer(s, kChaptersFile, "die Kapitel", "the chapters");
  if (s.CHAPTERS_TXT == 1 && !take_reuse_file(s, kChaptersFile, s.KAPITEL, s.ANZAHL_KAPITEL, chapter_start_bounds))
    s.CHAPTERS_TXT = 0;
  if (s.CHAPTERS_TXT == 0) type_chapter_starts(s);
}

void write_chapter_table(State& s) {
  std::string bytes;
  for (std::size_t i = 1; i <= count_index(s.ANZAHL_KAPITEL); ++i) bytes += table_entry(s.KAPITEL[i]);
  write_into_chapter_area(s, 0, bytes);
  if (s.CHAPTERS_TXT == 0)
    write_reuse_file(s, kChaptersFile, s.KAPITEL, s.ANZAHL_KAPITEL, "Die Kapitel kommen trotzdem ins Image.",
                     "The chapters still go into the image.");
}

/// Whether a restart of the video at its end restarts the whole video or
/// only the chapter being played (end-of-video code 0 or 1).
void restart_question(State& s) {
  s.console.line_end();
  s.console.print_item(s.say("Worauf soll sich das Abspielverhalten (", "What should the playback behaviour ("));
  s.console.print_item(s.say("Neustart des Videos", "restart video"));
  print_lines(s, {")", "beziehen ?", "  1 gesamtes Video", "  2 aktuell abgespieltes Kapitel"},
              {") refer to ?", "  1 entire video", "  2 currently played chapter"});
  s.VERHALTEN_VIDEO_KAPITEL = static_cast<float>(common::text_number(one_key_question(s, {"1", "2"}))) - 1;
  s.VERHALTEN_VIDEO += s.VERHALTEN_VIDEO_KAPITEL;
}

/// The number of the last sample, L. Taken wider than WAV_LAENGE, so that no
/// WAV_LAENGE can wrap it round to the largest number.
std::int64_t last_sample(const State& s) { return std::int64_t{s.WAV_LAENGE} - 1; }

/// A mark lies at least 257 above the previous mark (-257 before the first,
/// so the first may be sample 0), and 256 samples stay for each mark still
/// to come. A reuse file may hold more marks than there are chapters; a mark
/// past the last chapter may reach the last sample.
EntryBounds audio_jump_mark_bounds(const State& s, long double previous, float k) {
  const float still_to_come = std::max(s.ANZAHL_KAPITEL - k, 0.0f);
  return {std::max(previous + 257, 0.0L), static_cast<long double>(last_sample(s)) - 256.0L * still_to_come};
}

/// The bounds of typed mark k, behind the marks typed so far.
EntryBounds typed_audio_jump_mark_bounds(const State& s, float k) {
  return audio_jump_mark_bounds(s, s.KAPITEL_AUDIO[count_index(s.ANZAHL_KAPITEL_AUDIO)], k);
}

/// A typed mark: a whole sample number within the bounds of mark k; zero
/// only written as "0", no "e".
bool audio_jump_mark_valid(const State& s, long double v, float k) {
  return zero_typed_as_zero(s, v) && entry_fault(v, typed_audio_jump_mark_bounds(s, k)) == EntryFault::kNone;
}

/// Whether any value can pass for mark k. After a mark at its largest value,
/// or with a track of at most 256 samples per further chapter, none can, and
/// as "e" ends no mark entry the user would be caught in it.
bool audio_jump_mark_possible(const State& s, float k) {
  const EntryBounds bounds = typed_audio_jump_mark_bounds(s, k);
  return bounds.lowest <= bounds.highest;
}

/// Whether a whole set of marks can be typed from mark 1 on: the smallest
/// marks 0, 257, 514 ... each within its bound. The bounds rise by 256 from
/// mark to mark and the smallest marks by 257, so the last mark decides.
bool all_audio_jump_marks_possible(const State& s) {
  return 257.0L * (s.ANZAHL_KAPITEL - 1) <= static_cast<long double>(last_sample(s));
}

/// Mark k can have no value: when a whole set of marks fits the track, an
/// earlier mark left too little room, and the entry starts again at mark 1
/// (the marks typed are dropped); otherwise the jump marks are left out.
/// Returns true when the entry starts again.
bool no_valid_audio_jump_mark(State& s, float k) {
  s.console.print_line(s.SPRACHE == "de"
                           ? "Fuer Kapitel" + common::number_text(k) + " bleibt keine gueltige Samplenummer."
                           : "No valid sample number is left for chapter" + common::number_text(k) + ".");
  s.ANZAHL_KAPITEL_AUDIO = 0;
  if (all_audio_jump_marks_possible(s)) {
    std::fill(s.KAPITEL_AUDIO.begin() + 1, s.KAPITEL_AUDIO.end(), 0);
    s.console.print_line(s.say("Die Tonspursprungziele werden ab Kapitel 1 neu eingegeben.",
                               "The jump marks of the audio are entered anew from chapter 1."));
    return true;
  }
  s.console.print_line(s.say("Die Tonspursprungziele werden weggelassen.", "The jump marks of the audio are left out."));
  s.KAPITEL_AUDIO_VORH = 0;
  return false;
}

void type_audio_jump_marks(State& s) {
  s.console.line_end();
  print_range_line(s, "Eingabe der Samplenr., an dem der Ton des Kapitels starten soll ( 0 -",
                   "Enter the sample number at which the chapter should start ( 0 -",
                   last_sample(s));
  s.console.print_line(s.say("Die Samplenummern muessen in aufsteigender Reihenfolge eingegeben werden.",
                             "The sample numbers must be entered in ascending order."));
  s.console.line_end();
  do {
    const float k = s.ANZAHL_KAPITEL_AUDIO + 1;
    if (!audio_jump_mark_possible(s, k)) {
      if (no_valid_audio_jump_mark(s, k)) continue;
      return;
    }
    const long double v = ask_until_valid(s, k, [&](long double x) { return audio_jump_mark_valid(s, x, k); });
    s.ANZAHL_KAPITEL_AUDIO += 1;
    s.KAPITEL_AUDIO[count_index(s.ANZAHL_KAPITEL_AUDIO)] = static_cast<std::int32_t>(common::round_whole(v));
  } while (s.ANZAHL_KAPITEL_AUDIO < s.ANZAHL_KAPITEL);
}

void take_or_type_audio_jump_marks(State& s) {
  s.CHAPTERS_AUDIO_TXT = reuse_offer(s, kAudioJumpMarksFile, "die Tonspursprungziele", "the jump marks of the audio");
  if (s.CHAPTERS_AUDIO_TXT == 1 &&
      !take_reuse_file(s, kAudioJumpMarksFile, s.KAPITEL_AUDIO, s.ANZAHL_KAPITEL_AUDIO, audio_jump_mark_bounds))
    s.CHAPTERS_AUDIO_TXT = 0;
  if (s.CHAPTERS_AUDIO_TXT == 0) type_audio_jump_marks(s);
}

/// Page number of a mark: the 256-byte page of the image that holds that sample.
std::int32_t page_number(const State& s, std::int32_t mark) {
  return static_cast<std::int32_t>(common::floor_of(static_cast<long double>(s.WAVPOS + mark) / 256));
}

void write_audio_jump_table(State& s) {
  std::string bytes;
  for (std::size_t i = 1; i <= count_index(s.ANZAHL_KAPITEL_AUDIO); ++i) {
    s.KAPITEL_AUDIO_SPRUNG = page_number(s, s.KAPITEL_AUDIO[i]);
    bytes += table_entry(s.KAPITEL_AUDIO_SPRUNG);
  }
  write_into_chapter_area(s, kAudioJumpTableOffset, bytes);
  if (s.CHAPTERS_AUDIO_TXT == 0)
    write_reuse_file(s, kAudioJumpMarksFile, s.KAPITEL_AUDIO, s.ANZAHL_KAPITEL_AUDIO,
                     "Die Tonspursprungziele kommen trotzdem ins Image.",
                     "The jump marks of the audio still go into the image.");
}

}  // namespace

void chapters(State& s) {
  s.console.line_end();
  s.console.print_line(
      s.say("Moechtest du Kapitel im Video haben (j/n) ?", "Do you want to have chapters in the video (y/n) ?"));
  s.KAPITEL_VORH = yes_no_question(s);
  s.ANZAHL_KAPITEL = 0;
  s.KAPITEL[0] = -1;
  if (s.KAPITEL_VORH == 1) take_or_type_chapter_starts(s);
  if (s.ANZAHL_KAPITEL > 0) {
    write_chapter_table(s);
    if (s.VERHALTEN_VIDEO == 0) restart_question(s);
  }
}

void audio_jump_marks(State& s) {
  s.console.line_end();
  print_lines(s,
              {"Moechtest du Sprungziele fuer den Ton fuer die Kapitel hinzufuegen (j/n) ?",
               "Dies ist nur noetig, wenn in den Kapiteln die Tonspuren eine andere Laenge",
               "haben als die Bildspuren."},
              {"Do you want to set jump marks for the audio of the chapters (y/n) ?",
               "This is only required if the length of the audio of the chapters differs",
               "from the video length."});
  s.KAPITEL_AUDIO_VORH = yes_no_question(s);
  if (s.KAPITEL_AUDIO_VORH == 1) {
    s.ANZAHL_KAPITEL_AUDIO = 0;
    s.KAPITEL_AUDIO[0] = -257;
    take_or_type_audio_jump_marks(s);
  }
  if (s.ANZAHL_KAPITEL_AUDIO > 0) write_audio_jump_table(s);
}

}  // namespace reelstow
