// The kit's JPEG check, done ahead on worker threads.
#include <fmt/core.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "imaging/jpeg.h"
#include "imaging/jpeg_checks_ahead.h"
#include "tests/image/samples.h"

namespace ravelo::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Optional;

// What KitCheckJpeg says of a file.
struct Judgement {
  // Apart from this flag, the defaults are what a sound file gets, so a test can write
  // Judgement{.sound = true} and leave out the rest.
  bool sound = false;
  KitError error = KitError::kNone;
  std::string reason;

  bool operator==(const Judgement&) const = default;
  // Lets a failed comparison print the reason instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Judgement& judgement) {
    return out << (judgement.sound ? "sound" : judgement.reason);
  }
};

Judgement Check(const std::string& path) {
  // The file has to exist, because the source is used below without a test for an empty result.
  const std::optional<KitSource> source = KitOpenFileSource(Wide(path));
  // Without this, a sound file could come back with the error and detail of an earlier check and
  // so differ from an equal judgement.
  KitSetLastError({});
  const bool sound = KitCheckJpeg(*source);
  return {sound, KitGetLastError().error, KitGetLastError().detail};
}

Judgement JudgementOf(const JpegVerdict& verdict) {
  return {verdict.sound, verdict.failure.error, verdict.failure.detail};
}

FileIdentity IdentityOf(const std::string& path) {
  return *KitOpenFileSource(Wide(path))->Identity();
}

// Waits until a worker has checked the file.
std::optional<Judgement> JudgementAhead(const std::string& path) {
  // Each try sleeps for at least 1 ms, so a verdict that never comes ends the wait after 20
  // seconds or more with an empty result instead of hanging the test.
  constexpr int kTries = 20000;
  // Taken once, before the wait, so only a verdict on the file as it stands now counts.
  const FileIdentity identity = IdentityOf(path);
  for (int i = 0; i < kTries; ++i) {
    if (const std::optional<JpegVerdict> verdict = FindJpegVerdict(identity)) {
      return JudgementOf(*verdict);
    }
    std::this_thread::sleep_for(1ms);
  }
  return std::nullopt;
}

// Doesn't wait, so a no may also mean not yet. The tests first wait for some verdict with
// JudgementAhead, which shows that the workers have run.
bool HasVerdictAhead(const std::string& path) {
  return FindJpegVerdict(IdentityOf(path)).has_value();
}

std::vector<std::u16string> Paths(const std::vector<std::string>& names) {
  std::vector<std::u16string> paths;
  for (const std::string& name : names) paths.push_back(name.empty() ? u"" : Wide(name));
  return paths;
}

class ChecksAhead : public Sandbox {
 protected:
  ChecksAhead() {
    WriteQuarterPictures();
    // Noise keeps the JPEG large, so that CutOff, which keeps a third of it, loses real picture
    // data.
    Make("convert colors.ppm -resize 300x200! -seed 1 +noise random sound.jpg");
    Make("convert sound.jpg -interlace plane progressive.jpg");
    sound_ = Read("sound.jpg");
  }

  std::string CutOff() const { return sound_.substr(0, sound_.size() / 3); }

  std::string sound_;
};

TEST_F(ChecksAhead, GiveTheVerdictsOfTheCheckInline) {
  const std::string progressive = Read("progressive.jpg");
  Write("cut.jpg", CutOff());
  Write("arithmetic.jpg", Patched(sound_, sound_.find("\xFF\xC0"), "\xFF\xC9"));
  Write("no-end.jpg", sound_.substr(0, sound_.size() - 2));
  Write("progressive-cut.jpg", progressive.substr(0, progressive.rfind("\xFF\xDA")));
  Make("convert colors.ppm png:png.jpg");
  // Only the first four are light enough to be checked ahead.
  constexpr size_t kLight = 4;
  const std::vector<std::string> names = {"sound.jpg",  "cut.jpg",         "arithmetic.jpg",
                                          "no-end.jpg", "progressive.jpg", "progressive-cut.jpg",
                                          "png.jpg"};
  // Judged before any read-ahead exists in this test, so these answers don't come from its
  // workers.
  std::vector<Judgement> inline_judgements;
  for (const std::string& name : names) inline_judgements.push_back(Check(name));
  // Without these two, a check that gave every file the same answer could pass.
  ASSERT_TRUE(inline_judgements[0].sound);
  ASSERT_FALSE(inline_judgements[1].sound);

  std::vector<std::string> sources = names;
  // MoveTo(0) makes the first entry the current file, which isn't checked ahead. A name that needs
  // no file takes that place, so all seven files lie ahead. With seven workers asked for, the
  // window of 14 holds them all.
  sources.insert(sources.begin(), "first");
  JpegChecksAhead ahead(Paths(sources), names.size());
  ahead.MoveTo(0);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // The light files have to stay at the front of names for this to hold. The others are only
    // judged on the spot, and must come out the same while a read-ahead is alive.
    if (i < kLight) {
      EXPECT_THAT(JudgementAhead(names[i]), Optional(inline_judgements[i]));
    }
    EXPECT_EQ(Check(names[i]), inline_judgements[i]);
  }
}

TEST_F(ChecksAhead, AFileReplacedAfterItsCheckIsCheckedAnew) {
  Write("next.jpg", sound_);
  JpegChecksAhead ahead(Paths({"first", "next.jpg"}), 1);
  ahead.MoveTo(0);
  ASSERT_THAT(JudgementAhead("next.jpg"), Optional(Judgement{.sound = true}));

  // The new content is a third as long, so the file's identity changes and the stored verdict no
  // longer matches, though nothing tells the read-ahead of the change.
  Write("next.jpg", CutOff());
  EXPECT_FALSE(HasVerdictAhead("next.jpg"));
  EXPECT_EQ(Check("next.jpg"),
            (Judgement{false, KitError::kJpegRead, "the JPEG image is cut off or damaged"}));
}

// The window is twice as wide as there are workers, and it leaves out the file being converted.
TEST_F(ChecksAhead, OnlyTheFilesJustAheadAreCheckedAndOnlyTheirVerdictsKept) {
  Make("convert colors.ppm png:png.jpg");
  const std::vector<std::string> names = {"0.jpg", "progressive.jpg", "png.jpg", "3.jpg",
                                          "4.jpg", "5.jpg",           "6.jpg",   "7.jpg"};
  for (const std::string& name : names) {
    // progressive.jpg and png.jpg exist already and keep their content, to show that files inside
    // the window can still be passed over.
    if (!Exists(name)) Write(name, sound_);
  }
  // Two workers make a window of 4, so from file 0 it covers files 1 to 4, and 5.jpg lies just
  // outside.
  JpegChecksAhead ahead(Paths(names), 2);
  ahead.MoveTo(0);
  ASSERT_TRUE(JudgementAhead("3.jpg"));
  ASSERT_TRUE(JudgementAhead("4.jpg"));
  for (const std::string name : {"0.jpg", "progressive.jpg", "png.jpg", "5.jpg"}) {
    EXPECT_FALSE(HasVerdictAhead(name)) << name;
  }

  // Now only file 7 lies ahead. 3.jpg loses the verdict it had, 5.jpg was jumped over and 6.jpg is
  // the current file.
  ahead.MoveTo(6);
  ASSERT_TRUE(JudgementAhead("7.jpg"));
  for (const std::string name : {"3.jpg", "5.jpg", "6.jpg"}) {
    EXPECT_FALSE(HasVerdictAhead(name)) << name;
  }
}

TEST_F(ChecksAhead, ThreadsOfJobsSideBySideJudgeEveryFileAsItIs) {
  constexpr int kJobs = 4, kFiles = 12;
  std::vector<std::string> names;
  std::vector<Judgement> inline_judgements;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back(std::to_string(i) + ".jpg");
    // Files 1, 4, 7 and 10 are cut off, so a verdict given to a neighbouring file would show.
    Write(names.back(), i % 3 == 1 ? CutOff() : sound_);
    inline_judgements.push_back(Check(names.back()));
  }
  // Declared after the names and judgements that the threads use by reference, so it is destroyed
  // first and joins them while both still exist.
  std::vector<std::jthread> jobs;
  for (int job = 0; job < kJobs; ++job) {
    jobs.emplace_back([&] {
      // One that ends while its workers are busy.
      JpegChecksAhead(Paths(names), 3).MoveTo(0);
      JpegChecksAhead ahead(Paths(names), 3);
      // The jobs go through the same files at the same time, so a file may or may not have its
      // verdict when its turn comes. The answer must not depend on that.
      for (int i = 0; i < kFiles; ++i) {
        ahead.MoveTo(i);
        EXPECT_EQ(Check(names[i]), inline_judgements[i]) << names[i];
      }
    });
  }
}

size_t ThreadCount() {
  // Linux lists one entry here for each thread of the process, the caller included.
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// However many jobs there are, the process has as many workers as the machine gives one job, and
// they check the files of every job.
TEST_F(ChecksAhead, ThreadsAreSharedByAllReadAheadsOfAProcess) {
  constexpr int kJobs = 4, kFiles = 6;
  const size_t most = JpegChecksAhead::MostWorkersInProcess();
  {
    // A sanitizer starts a thread of its own with the first one.
    Write("warm.jpg", sound_);
    // Ends with this block, before the threads are counted, so that its worker isn't counted as
    // one that was there before.
    JpegChecksAhead warm(Paths({"first", "warm.jpg"}), 1);
    warm.MoveTo(0);
    ASSERT_TRUE(JudgementAhead("warm.jpg"));
  }
  const size_t threads_before = ThreadCount();
  std::vector<std::unique_ptr<JpegChecksAhead>> jobs;
  for (int job = 0; job < kJobs; ++job) {
    std::vector<std::string> names = {"first"};
    for (int i = 1; i < kFiles; ++i) {
      // Names differ between jobs, so each of the 20 verdicts awaited below needs work on that
      // job's own file.
      names.push_back(fmt::format("{}-{}.jpg", job, i));
      Write(names.back(), sound_);
    }
    // Four jobs that each ask for twice the limit want 8 times the limit in all, so the growth
    // stays within it only if the workers are shared.
    jobs.push_back(std::make_unique<JpegChecksAhead>(Paths(names), 2 * most));
    jobs.back()->MoveTo(0);
  }
  EXPECT_LE(ThreadCount() - threads_before, most);
  for (int job = 0; job < kJobs; ++job) {
    for (int i = 1; i < kFiles; ++i) {
      EXPECT_THAT(JudgementAhead(fmt::format("{}-{}.jpg", job, i)),
                  Optional(Judgement{.sound = true}));
    }
  }
  jobs.clear();
  // The workers have to end with the last job that uses them.
  EXPECT_EQ(ThreadCount(), threads_before);
}

}  // namespace
}  // namespace ravelo::test
