// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/text/plain_text_output.h"

#include <gtest/gtest.h>

#include <string>

namespace vurnu::frontend {
namespace {

using machine::DisplayMode;

struct OutputRig {
  explicit OutputRig(PlainTextSettings settings = {})
      : output(
            std::move(settings), [this](std::string_view text) { shown += text; },
            [this] { return mode; }) {}
  std::string shown;
  DisplayMode mode = DisplayMode::kMode12;
  PlainTextOutput output;
};

TEST(PlainTextOutput, PrintedLinesComeAsUtf8Lines) {
  OutputRig rig;
  rig.output.OnPrintedLine("Paina enteri\x84 jatkaaksesi!");
  rig.output.OnPrintedLine("");
  EXPECT_EQ(rig.shown, "Paina enteriä jatkaaksesi!\n\n");
}

// The terminal shows what the person types, and the Enter that ends it ends the prompt's line.
TEST(PlainTextOutput, ThePromptWaitsOnItsLineForThePersonsTyping) {
  OutputRig rig;
  rig.output.OnPrintedLine("Kirjoita koodi:");
  EXPECT_FALSE(rig.output.reading_a_line());
  rig.output.OnLinePromptShown("? ");
  EXPECT_EQ(rig.shown, "Kirjoita koodi:\n? ");
  EXPECT_TRUE(rig.output.reading_a_line());
  rig.output.OnInputLine("? QX62N48D");
  EXPECT_FALSE(rig.output.reading_a_line());
  rig.output.OnPrintedLine("ONNEKSI OLKOON");
  EXPECT_EQ(rig.shown, "Kirjoita koodi:\n? ONNEKSI OLKOON\n");
}

// Redirected standard input is read by the game itself, unseen: the line is shown as taken.
TEST(PlainTextOutput, ALineTheGameReadItselfIsShownAfterItsPrompt) {
  OutputRig rig({.person_types = false});
  rig.output.OnLinePromptShown("? ");
  rig.output.OnInputLine("? ab");
  rig.output.OnLinePromptShown("? ");
  rig.output.OnUnfinishedInputLine("? x");
  rig.output.OnConsoleText("\r\n*Break*\r\n");
  EXPECT_EQ(rig.shown, "? ab\n? x\n*Break*\n");
}

TEST(PlainTextOutput, ConsoleTextComesWithoutReturnsAndBellsAndEndsOnFinish) {
  OutputRig rig;
  rig.output.OnLinePromptShown("? ");
  rig.output.OnConsoleText("\a\r\nHit any key");
  rig.output.Finish();
  rig.output.Finish();
  EXPECT_EQ(rig.shown, "? \nHit any key\n");

  OutputRig redirected({.console_text_elsewhere = true});
  redirected.output.OnConsoleText("Hit any key");
  EXPECT_EQ(redirected.shown, "");
}

TEST(PlainTextOutput, TheTitlePictureIsToldOnceAtItsWaits) {
  OutputRig rig({.picture_note = "[kuva]"});
  rig.output.OnInputWaitBegins();
  rig.mode = DisplayMode::kMode13;
  rig.output.OnInputWaitBegins();
  rig.output.OnInputWaitBegins();
  rig.mode = DisplayMode::kMode12;
  rig.output.OnPrintedLine("Vurnujen talo");
  rig.output.OnInputWaitBegins();
  rig.mode = DisplayMode::kMode13;
  rig.output.OnInputWaitBegins();
  EXPECT_EQ(rig.shown, "[kuva]\nVurnujen talo\n[kuva]\n");
}

}  // namespace
}  // namespace vurnu::frontend
