#include "common/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(FileNames, TypedUmlautsGoToTheSystemAsUtf8) {
  EXPECT_EQ(common::system_name("B\x84r"), "B\xc3\xa4r");
  EXPECT_EQ(common::system_name("t\x94n.wav"), "t\xc3\xb6n.wav");
  EXPECT_EQ(common::system_name("\xdb\xff"), "\xe2\x96\x88\xc2\xa0") << "full block, no-break space";
  EXPECT_EQ(common::system_name("a\x01z"), "a\x01z") << "a control code stays one";
}

// Every code crosses to the system and back as itself, so a name read from
// the listing opens the file it came from.
TEST(FileNames, EveryCodeComesBackAsItself) {
  for (int code = 1; code < 256; ++code) {
    const std::string name(1, static_cast<char>(code));
    EXPECT_EQ(common::program_name(common::system_name(name)), std::optional<std::string>(name)) << code;
  }
}

TEST(FileNames, NamesThatCannotCrossIntoCodePage437) {
  for (const char* name : {"latin\xe4", "cut\xc3", "\xc0\xaf", "\xed\xa0\x80", "smile\xe2\x98\xba", "euro\xe2\x82\xac",
                           "wide\xef\xbd\x81", "c1\xc2\x85", "emoji\xf0\x9f\x8e\xac"})
    EXPECT_EQ(common::program_name(name), std::nullopt) << name;
}

}  // namespace
