// The line below each run-time error report: what happened and what to do, for every error the
// reader can end with, also those a test cannot easily bring about in the real program.
#include "hosts/common/runtime_advice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosts::ErrorStage;

TEST(RuntimeAdvice, EveryErrorSaysWhatHappenedAndWhatToDo) {
  struct Case {
    int number;
    ErrorStage stage;
    std::string advice;
  };
  // Number 100 appears twice because its advice depends on the stage: in the directory the file's
  // own table is cut off, at an entry it is an article or picture. Numbers 2 and 3 share one text,
  // as do 150 and 161, each pair tried with one number per stage. The texts for 101 and 203 name
  // neither file nor folder, since the disk's room and the memory are at fault there. Number 6
  // stands for an error without advice of its own: the number itself goes into the text.
  const Case cases[] = {
      {2, ErrorStage::Entry,
       "vx11: VX11.DAT in /m/issue was there at the start and is gone; put it back and start "
       "again"},
      {3, ErrorStage::Directory,
       "vx11: VX11.DAT in /m/issue was there at the start and is gone; put it back and start "
       "again"},
      {4, ErrorStage::Entry,
       "vx11: too many files are open to read VX11.DAT in /m/issue; close other programs or "
       "raise the limit (ulimit -n) and start again"},
      {5, ErrorStage::Directory,
       "vx11: VX11.DAT in /m/issue cannot be read (it is not a plain file this user may read); "
       "make it readable (chmod u+r) or name another folder with --dir=FOLDER"},
      {100, ErrorStage::Directory,
       "vx11: VX11.DAT in /m/issue ends inside its own directory: the file is cut short or "
       "damaged; copy the issue again; 'vx11pack verify VX11.DAT' tells what is wrong with it"},
      {100, ErrorStage::Entry,
       "vx11: an article or picture runs past the end of VX11.DAT in /m/issue: the file is cut "
       "short or damaged; copy the issue again; 'vx11pack verify VX11.DAT' tells what is wrong "
       "with it"},
      {101, ErrorStage::Entry, "vx11: the disk is full; make room on it and start again"},
      {150, ErrorStage::Entry,
       "vx11: the disk failed while VX11.DAT in /m/issue was read; copy the issue to another "
       "disk and start again"},
      {161, ErrorStage::Directory,
       "vx11: the disk failed while VX11.DAT in /m/issue was read; copy the issue to another "
       "disk and start again"},
      {203, ErrorStage::Entry,
       "vx11: the memory ran out; close other programs (or raise ulimit -v) and start again"},
      {6, ErrorStage::Entry,
       "vx11: VX11.DAT in /m/issue could not be read (DOS error 6); copy the issue again; "
       "'vx11pack verify VX11.DAT' tells what is wrong with it"},
  };
  for (const Case& c : cases) {
    // The folder is passed as plain text and must come back unchanged inside the advice; the test
    // creates no such folder. The number in the message does not tell the two rows for 100 apart,
    // but the texts printed on a mismatch do.
    EXPECT_EQ(hosts::RuntimeErrorAdvice(c.number, c.stage, "/m/issue"), c.advice) << c.number;
  }
}

}  // namespace
