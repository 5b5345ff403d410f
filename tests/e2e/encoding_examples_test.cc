// The bundled Japanese example menus on a UTF-8 terminal: the PC-98 set
// shows exactly the captures the README prints, and the DOS/V set draws its
// frames closed.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/encoding_fixture.h"

namespace {

using encoding_e2e::EncodingRun;
using encoding_e2e::frame_break;
using encoding_e2e::kDown;
using xterm_key::kEsc;

// The code blocks of the README's section on Japanese menus, each as its
// lines.
std::vector<std::vector<std::string>> readme_captures() {
  std::ifstream in(std::string(EXAMPLES_DIR) + "/../README.md");
  std::vector<std::vector<std::string>> blocks;
  bool in_section = false, in_block = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) in_section = line == "## Japanese menus on a UTF-8 terminal";
    if (!in_section) continue;
    if (line.rfind("```", 0) == 0) {
      in_block = !in_block;
      if (in_block) blocks.emplace_back();
    } else if (in_block) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// The screen rows from `first` on, as many as the capture has.
std::vector<std::string> rows_from(const PtyScreen& s, int first, size_t count) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < count; ++i) rows.push_back(s.row(first + static_cast<int>(i)));
  return rows;
}

TEST_F(EncodingRun, Pc98ExampleShowsTheReadmeCaptures) {
  std::vector<std::vector<std::string>> captures = readme_captures();
  ASSERT_EQ(captures.size(), 3u);
  PtyOptions options = run({"japanese_nec"});
  options.cwd = EXAMPLES_DIR;
  PtyScreen s(options);
  // The main menu at (4, 2).
  ASSERT_TRUE(s.wait_for_text("終了")) << s.text();
  s.settle();
  EXPECT_EQ(rows_from(s, 2, captures[0].size()), captures[0]) << s.text();
  // Its second item opens the NEC4 menu at (10, 5) in its place.
  s.send(kDown);
  s.settle();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("半角カナ")) << s.text();
  s.settle();
  EXPECT_EQ(rows_from(s, 5, captures[1].size()), captures[1]) << s.text();
  // Back to the main menu, whose third item opens the input menu at (14, 9).
  s.send(kEsc);
  ASSERT_TRUE(s.wait_for_text("終了")) << s.text();
  s.settle();
  s.send(kDown);
  s.settle();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("名前 ____")) << s.text();
  s.settle();
  s.send("山田");
  ASSERT_TRUE(s.wait_for_text("山田")) << s.text();
  s.settle();
  EXPECT_EQ(rows_from(s, 9, captures[2].size()), captures[2]) << s.text();
  s.send("\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 0);
}

TEST_F(EncodingRun, DosVExampleDrawsItsFramesClosed) {
  PtyOptions options = run({"japanese_ibm"});
  options.cwd = EXAMPLES_DIR;
  PtyScreen s(options);
  ASSERT_TRUE(s.wait_for_text("終了")) << s.text();
  s.settle();
  // IBM style: five items with a separator, 17 columns inside (→ takes
  // one).
  EXPECT_EQ(s.row(2), "   ┌─メインメニュー──┐") << s.text();
  EXPECT_EQ(frame_break(s, 4, 2, 5, 22, true), "") << s.text();
  // IBM2, the code page 437 set, in the second menu at (10, 5).
  s.send(kDown);
  s.settle();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("ギリシャ文字")) << s.text();
  s.settle();
  EXPECT_EQ(s.row(7), "         │2  ①②③ 丸数字      │") << s.text();
  EXPECT_EQ(frame_break(s, 10, 5, 3, 30, true), "") << s.text();
}

}  // namespace
