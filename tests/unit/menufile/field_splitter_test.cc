#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "menu/menufile/menu_reader.h"

namespace {

using Fields = std::vector<std::pair<char, std::string>>;

Fields split(const std::string& line) {
  FieldStore store;
  int count = split_fields(line.c_str(), &store);
  Fields fields;
  for (int i = 0; i < count; ++i) fields.emplace_back(store.fields[i].kind, store.fields[i].text);
  return fields;
}

struct SplitCase {
  const char* line;
  Fields fields;
};

TEST(SplitFields, FieldKindsAndSeparators) {
  const SplitCase cases[] = {
      {"", {}},
      {" \t\v\f\r ", {}},
      {"'Edit', !'mi %1'", {{'"', "Edit"}, {'!', "mi %1"}}},
      {"\"Sub menu\", #sub!", {{'"', "Sub menu"}, {' ', "#sub!"}}},
      {"?'Password', 1, >PW", {{'?', "Password"}, {' ', "1"}, {' ', ">PW"}}},
      {"?x, 1", {{' ', "?x"}, {' ', "1"}}},
      {"<*.doc>", {{'<', "*.doc"}}},
      {">file.txt>, 0", {{'"', "file.txt"}, {' ', "0"}}},
      {", #help, f1", {{0, ""}, {' ', "#help"}, {' ', "f1"}}},
      {"'x', 1,, f1", {{'"', "x"}, {' ', "1"}, {0, ""}, {' ', "f1"}}},
      {"'x', 1, f1,, f2", {{'"', "x"}, {' ', "1"}, {' ', "f1"}, {0, ""}, {' ', "f2"}}},
      // A comma at the end makes no empty field.
      {"'x', 1,", {{'"', "x"}, {' ', "1"}}},
      // Without a comma after a field the rest of the line is ignored.
      {"'x' 1, 2", {{'"', "x"}}},
      {"'x', 1 2, 3", {{'"', "x"}, {' ', "1"}}},
      // '!' is a kind only after the first field; '?' and '<' only first.
      {"!'cmd', 1", {{' ', "!'cmd'"}, {' ', "1"}}},
      {"'x', <list, ?'y'", {{'"', "x"}, {' ', "<list"}, {' ', "?'y'"}}},
      // No escape: the closing quote ends the text; an unclosed one runs on.
      {"'it''s', 1", {{'"', "it"}}},
      {"'open, 1", {{'"', "open, 1"}}},
      {"\"mixed', 1\", 2", {{'"', "mixed', 1"}, {' ', "2"}}},
      {"-", {{' ', "-"}}},
      {"+, #title", {{' ', "+"}, {' ', "#title"}}},
      // Shift-JIS bytes are no white space.
      {"'\x83\x74\x83\x40', 1", {{'"', "\x83\x74\x83\x40"}, {' ', "1"}}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(split(c.line), c.fields) << "line: " << c.line;
  }
}

TEST(SplitFields, StopsAtElevenFields) {
  Fields fields = split("a,b,c,d,e,f,g,h,i,j,k,l,m");
  ASSERT_EQ(fields.size(), 11u);
  EXPECT_EQ(fields.back().second, "k");
}

TEST(SplitFields, CutsFieldTextToTheStore) {
  // Ten empty fields take 20 bytes; the eleventh field keeps what is left.
  std::string line = ",,,,,,,,,," + std::string(116, 'x');
  FieldStore store;
  ASSERT_EQ(split_fields(line.c_str(), &store), 11);
  std::string last = store.fields[10].text;
  EXPECT_EQ(last, std::string(kFieldTextSize - 22, 'x'));
  // A long text line far beyond the store never writes past it.
  std::string wide(1000, 'y');
  std::string many = "'" + wide + "', " + wide + ", " + wide;
  ASSERT_EQ(split_fields(many.c_str(), &store), 1);
  EXPECT_EQ(std::string(store.fields[0].text), std::string(kFieldTextSize - 2, 'y'));
}

}  // namespace
