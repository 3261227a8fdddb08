// The advice below a run-time error report, for each error the reader can end with.
#include "hosts/common/runtime_advice.h"

#include "platform/dos_errors.h"
#include "platform/file_names.h"

namespace hosts {

namespace {

using namespace platform::dos;

}  // namespace

// Builds the advice from the archive's name, the folder and the error number. Errors with their
// own wording are answered in the switch; the others fall through to a range test for disk
// failures and then to a general line. The stage matters only for a read error.
std::string RuntimeErrorAdvice(int number, ErrorStage stage, const std::string& folder) {
  const std::string archive = std::string(platform::kIssueArchiveName) + " in " + folder;
  // Starts with its own semicolon, so it is appended directly to a finished clause.
  const std::string checkIt = "; 'vx11pack verify " + std::string(platform::kIssueArchiveName) +
                              "' tells what is wrong with it";
  switch (number) {
    case kFileNotFound:
    case kPathNotFound:
      // It was read once: the folder or the file went away during the run.
      return "vx11: " + archive + " was there at the start and is gone; put it back and " +
             "start again";
    case kTooManyFiles:
      return "vx11: too many files are open to read " + archive +
             "; close other programs or raise the limit (ulimit -n) and start again";
    case kAccessDenied:
      return "vx11: " + archive + " cannot be read (it is not a plain file this user may " +
             "read); make it readable (chmod u+r) or name another folder with --dir=FOLDER";
    case kReadError:
      // A read error at this stage comes after the directory was read, so the advice blames an
      // entry's data instead of the directory.
      if (stage == ErrorStage::Entry) {
        return "vx11: an article or picture runs past the end of " + archive +
               ": the file is cut short or damaged; copy the issue again" + checkIt;
      }
      return "vx11: " + archive + " ends inside its own directory: the file is cut short or " +
             "damaged; copy the issue again" + checkIt;
    case kWriteError:
      return "vx11: the disk is full; make room on it and start again";
    case kHeapOverflow:
      return "vx11: the memory ran out; close other programs (or raise ulimit -v) and start "
             "again";
    default:
      break;
  }
  // Reached only by numbers without a case above, so a specific answer wins over this range; both
  // ends belong to it.
  if (number >= kWriteProtected && number <= kLastCriticalError) {
    return "vx11: the disk failed while " + archive + " was read; copy the issue to another " +
           "disk and start again";
  }
  // Keeps the number in the text, since nothing more exact is known about it here.
  return "vx11: " + archive + " could not be read (DOS error " + std::to_string(number) +
         "); copy the issue again" + checkIt;
}

}  // namespace hosts
