// Inputs the fuzz targets found faults with, kept so the faults stay mended.
#include <gtest/gtest.h>

#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"

namespace {

class FuzzRegression : public ::testing::Test {
 protected:
  MenuSet set_;
};

// A label entry without an action field copied its absent action text into
// the target (a null source handed to memcpy).
TEST_F(FuzzRegression, LabelWithoutActionHasEmptyTarget) {
  Menu* menu = menu_register(set_, "m");
  int filled = 0;
  for (const char* line : {"'\x0b", "'Title'", "\"Entry\""}) {
    FieldStore store;
    ASSERT_GT(split_fields(line, &store), 0) << line;
    EXPECT_EQ(parse_item(set_, menu, &filled, &store), 0) << line;
  }
  EXPECT_STREQ(menu->items[0].target, "");
  EXPECT_FALSE(menu->items[1].has_action());
  EXPECT_STREQ(menu->items[2].target, "");
}

}  // namespace
