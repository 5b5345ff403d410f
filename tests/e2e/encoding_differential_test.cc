// Shift-JIS menus shown in a UTF-8 run against the same menus in a code
// page 932 run: the UTF-8 screen is the code page 932 screen converted to
// UTF-8, row by row.  The code page 932 run goes out unconverted (LC_ALL=C);
// its bytes are converted as a UTF-8 console converted them before texts
// could be UTF-8 (each character that is one column wide there followed by
// a blank, so that it kept its two columns) and shown on a second
// emulator.  Only rows that hold such characters differ, and they are
// listed: there they now take their one column, and where the longest
// label holds one the whole window is narrower.  Frames compare as the
// ASCII stand-ins that a console which is not UTF-8 draws.
#include <set>
#include <string>
#include <vector>

#include "base/console_encoding.h"
#include "base/text_model.h"
#include "menu/terminal/machine_console.h"
#include "tests/e2e/encoding_fixture.h"

namespace {

using encoding_e2e::EncodingRun;
using xterm_key::kDown;
using xterm_key::kEsc;

// A screen's rows with every box-drawing cell as its ASCII stand-in.
std::vector<std::string> normal_rows(const PtyScreen& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.rows(); ++r) {
    std::string row;
    for (int c = 1; c <= s.cols(); ++c) {
      const std::string cell = s.cell_text(c, r);
      uint32_t cp = 0;
      if (!cell.empty() && text::utf8_sequence(cell.data(), cell.size(), &cp) == 3 &&
          cp >= 0x2500 && cp <= 0x259F) {
        row += terminal::ascii_cell(static_cast<uint16_t>(cp));
      } else {
        row += cell.empty() && c > 1 ? "" : (cell.empty() ? " " : cell);
      }
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

class Differential : public EncodingRun {
 protected:
  // The screens after each step of `keys`, in both runs of the files.
  struct Step {
    std::vector<std::string> keys;  // bursts sent before the screen is taken
    std::string shown;              // text the UTF-8 screen shows when the step is done
    std::set<int> differ;           // rows holding one-column characters
  };

  void compare(const std::vector<std::string>& args, const std::string& cwd,
               const std::vector<Step>& steps) {
    PtyOptions utf8 = run(args);
    PtyOptions cp932 = run(args, "C");
    if (!cwd.empty()) utf8.cwd = cp932.cwd = cwd;
    PtyScreen u(utf8);
    PtyScreen c(cp932);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.shown);
      for (const std::string& burst : step.keys) {
        u.send(burst);
        c.send(burst);
        u.settle();
        c.settle();
      }
      ASSERT_TRUE(u.wait_for_text(step.shown)) << u.text();
      u.settle();
      c.settle();
      const std::vector<std::string> got = normal_rows(u);
      const std::vector<std::string> want = normal_rows(converted(c.output()));
      for (size_t r = 0; r < got.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        if (step.differ.count(row) != 0) {
          EXPECT_NE(got[r], want[r]) << "row " << row << " is listed but does not differ";
        } else {
          EXPECT_EQ(got[r], want[r]) << "row " << row;
        }
      }
    }
  }

  // The code page 932 screen bytes as a UTF-8 console converts them, shown
  // on an emulator of its own.
  PtyScreen& converted(const std::string& bytes) {
    terminal::MachineConsole console(kAnsi, text::ConsoleEncoding::kUtf8);
    std::string out;
    console.put(bytes.data(), bytes.size(), out);
    console.finish(out);
    write_file("replay.bin", out);
    replay_ = std::make_unique<PtyScreen>(PtyOptions{
        .argv = {"/bin/sh", "-c", "stty raw -echo; cat replay.bin; sleep 5"}, .cwd = dir_});
    replay_->wait_for_text("\x01", 300);  // pump what is there
    replay_->settle();
    return *replay_;
  }

  std::unique_ptr<PtyScreen> replay_;
};

TEST_F(Differential, Pc98Examples) {
  compare({"japanese_nec"}, EXAMPLES_DIR,
          {
              // The longest label holds →: the window is one column narrower.
              {{}, "終了", {2, 3, 4, 5, 6, 7, 8}},
              // ○■※, ①②③ and ΑΒΓ, and the window narrower.
              {{kDown, "\r"}, "半角カナ", {5, 6, 7, 8, 9, 10}},
              // The input menu in place of the main menu: no one-column
              // character.
              {{kEsc, kDown, "\r"}, "名前 ____", {}},
          });
}

TEST_F(Differential, DosVExamples) {
  compare({"japanese_ibm"}, EXAMPLES_DIR,
          {
              {{}, "終了", {2, 3, 4, 5, 6, 7, 8}},
              {{kDown, "\r"}, "ギリシャ文字", {5, 6, 7, 8, 9}},
          });
}

TEST_F(Differential, SmallCorpus) {
  // Kanji, kana and half-width katakana only: no row differs.
  write_file("plain.m",
             "#1 (3,2)\r\n"
             "'\x93\xFA\x96{\x8C\xEA\x83\x81\x83j\x83\x85\x81[', 0\r\n"  // 日本語メニュー
             "'\x8A\xBF\x8E\x9A\x82\xC6\x82\xA9\x82\xC8', 1\r\n"         // 漢字とかな
             "'\xB6\xC0\xB6\xC5 ABC', 2\r\n"                             // ｶﾀｶﾅ ABC
             "-\r\n"
             "'\x8FI\x82\xED\x82\xE8', 0\r\n");  // 終わり
  compare({"plain.m"}, "", {{{}, "終わり", {}}});
  // One-column characters in some rows; the longest label has none.
  write_file("symbols.m",
             "#1 (5,3)\r\n"
             "'\x93\xFA\x96{\x8C\xEA\x83\x81\x83j\x83\x85\x81[', 0\r\n"
             "'1 \x87@\x94\xD4\x82\xC6\x81\x9B\x88\xF3', 1\r\n"             // 1 ①番と○印
             "'2 \xB6\xC0\xB6\xC5\x82\xC6\x83\x9F\x83\xA0\x83\xA1', 2\r\n"  // 2 ｶﾀｶﾅとΑΒΓ
             // 3 漢字だけの行です
             "'3 \x8A\xBF\x8E\x9A\x82\xBE\x82\xAF\x82\xCC\x8Ds\x82\xC5\x82\xB7', 3\r\n");
  compare({"symbols.m"}, "", {{{}, "漢字だけの行です", {4, 5}}});
  // A label cut at the width keeps whole characters in both.
  write_file("cut.m",
             "#1 (1,1)[7]\r\n"
             "'\x8C\xA9\x8Fo\x82\xB5', 0\r\n"                       // 見出し
             "'a\x8A\xBF\x8E\x9A\x82\xC6\x82\xA9\x82\xC8', 1\r\n"   // a漢字とかな
             "'\x8A\xBF\x8E\x9A\x82\xC6\x82\xA9\x82\xC8', 2\r\n");  // 漢字とかな
  compare({"cut.m"}, "", {{{}, "見出し", {}}});
}

}  // namespace
