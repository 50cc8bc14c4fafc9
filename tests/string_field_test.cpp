#include "common/string_field.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text_reader.h"
#include "support/error_log_fixture.h"
#include "support/temp_folder.h"

namespace {

using namespace std::string_literals;

struct ReadBackCase {
  std::string text;
  bool reads_back;
};

// Whether a name comes back as itself is what the text reader gives for its
// line: the name's text item read back as one string field, and nothing
// after it. The table holds every kind of name the field rule changes.
TEST(StringFieldReadBack, TellsTheTextsThatTheTextReaderGivesBackWhole) {
  const ReadBackCase cases[] = {
      {"01.kla", true},          {"a b.kla", true},        {"a\tb.kla", true},      {"say\"x\".kla", true},
      {"x.kla\"", true},         {"a\0b"s, true},          {" 01.kla", false},      {"01.kla ", false},
      {"\t01.kla", false},       {"01.kla\t", false},      {"  ", false},           {"teil,02.kla", false},
      {",", false},              {"\"01.kla", false},      {"\"01.kla\"", false},   {"two\nlines.kla", false},
      {"cr\r.kla", false},       {"stop\x1a.kla", false},  {"\x1a", false},
  };
  testing_support::TempFolder folder;
  testing_support::ErrorLog errors;
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    testing_support::write_file("item.txt", c.text + "\r\n");
    common::TextReader reader("item.txt");
    const bool reader_gives_it_back = reader.read_string_field() == c.text && reader.at_end();
    EXPECT_EQ(reader_gives_it_back, c.reads_back);
    EXPECT_EQ(common::reads_back_as_string_field(c.text), c.reads_back);
  }
}

}  // namespace
