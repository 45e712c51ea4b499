// Snapshot names made with a fixed clock, the wait for a free one, and the chooser's list.
#include "SessionFixture.h"
#include "SnapshotNames.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// 14:05:09 on 3 March 2024 (UTC) until told to wait.
class TFixedClock final : public TSnapshotClock {
public:
  std::time_t Now() override { return Time; }
  void WaitOneSecond() override
  {
    ++Time;
    ++Waits;
  }
  std::time_t Time = 1709474709;
  int Waits = 0;
};

// The names' local time is UTC for these tests.
class TUtc {
public:
  TUtc()
  {
    if (const char* tz = std::getenv("TZ"))
      FOld = tz;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  ~TUtc()
  {
    if (FOld.empty())
      ::unsetenv("TZ");
    else
      ::setenv("TZ", FOld.c_str(), 1);
    ::tzset();
  }

private:
  std::string FOld;
};

void Touch(const std::string& path, std::time_t modified)
{
  std::ofstream(path) << "x";
  const timespec times[2] = {{modified, 0}, {modified, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

TEST(SnapshotNames, NamesWithTheTimeAndTheWaitForAFreeOne)
{
  TUtc utc;
  TFixedClock clock;
  const std::time_t t = clock.Time;
  EXPECT_EQ(SnapshotName("/b/Piano", &t, "bright"), "/b/Piano[2024-03-03_14;05;09] (bright).snap");
  EXPECT_EQ(SnapshotName("/b/Piano", nullptr, ""), "/b/Piano.snap");

  std::vector<std::string> taken;
  auto exists = [&](const std::string& name) { return std::find(taken.begin(), taken.end(), name) != taken.end(); };
  taken.push_back(UniqueSnapshotName("/b/Piano", "", clock, exists));
  taken.push_back(UniqueSnapshotName("/b/Piano", "", clock, exists));  // the same second: it waits for the next
  EXPECT_EQ(taken, (std::vector<std::string>{"/b/Piano[2024-03-03_14;05;09].snap", "/b/Piano[2024-03-03_14;05;10].snap"}));
  EXPECT_EQ(clock.Waits, 1);
  // Every name taken: after 10 seconds the last one formed stands.
  clock.Waits = 0;
  EXPECT_EQ(UniqueSnapshotName("/b/Piano", "", clock, [](const std::string&) { return true; }),
            "/b/Piano[2024-03-03_14;05;20].snap");
  EXPECT_EQ(clock.Waits, 10);
}

TEST(SnapshotNames, TheChooserListsABanksStampedSnapshotsOldestFirst)
{
  TScratch scratch;
  const std::string bank = scratch.Path("Piano.sf2");
  Touch(bank, 1000);
  Touch(scratch.Path("Piano[2024-03-03_14;05;10].snap"), 2000);
  Touch(scratch.Path("Piano[2023-12-31_23;59;59] (old).snap"), 900);  // written before the bank file
  Touch(scratch.Path("Piano[2024-03-03_14;05;09].snap"), 1900);
  Touch(scratch.Path("Piano[2024-03-03_14;05;09].swav"), 1900);
  for (const char* other : {"Piano.snap", "piano[2024-03-03_14;05;11].snap", "Organ[2024-03-03_14;05;11].snap"})
    Touch(scratch.Path(other), 2000);

  const std::vector<std::string> all = ListSnapshots(bank, false);
  EXPECT_EQ(all, (std::vector<std::string>{scratch.Path("Piano[2023-12-31_23;59;59] (old).snap"),
                                           scratch.Path("Piano[2024-03-03_14;05;09].snap"),
                                           scratch.Path("Piano[2024-03-03_14;05;10].snap")}));
  EXPECT_EQ(ListSnapshots(bank, true).size(), 2u);  // only those newer than the bank file

  TSnapshotChoice choice(all);
  EXPECT_EQ(choice.Selected(), 2);
  EXPECT_EQ(choice.Chosen(), all[2]);
  choice.Select(1);
  choice.DeleteSelected();  // the snapshot and its wave file go; the entry now there is selected
  EXPECT_FALSE(fs::exists(all[1]));
  EXPECT_FALSE(fs::exists(scratch.Path("Piano[2024-03-03_14;05;09].swav")));
  EXPECT_EQ(choice.Chosen(), all[2]);
  choice.DeleteSelected();
  EXPECT_EQ(choice.Chosen(), all[0]);  // the last entry moved up
  choice.DeleteSelected();
  EXPECT_FALSE(choice.CanRead());
  EXPECT_EQ(choice.Chosen(), "");
}

TEST_F(SessionTest, TwoSnapshotsInOneSecondGetTwoNamesAndTheNewestIsOfferedFirst)
{
  TUtc utc;
  TFixedClock clock;
  S->SetSnapshotClock(&clock);
  const std::string path = OpenNav("snappy.sf2");
  ASSERT_TRUE(S->Snapshot());
  S->UpdateInfo({"", "", "Changed"});
  ASSERT_TRUE(S->Snapshot());
  const std::vector<std::string> listed = ListSnapshots(path, false);
  EXPECT_EQ(listed, (std::vector<std::string>{Scratch.Path("snappy[2024-03-03_14;05;09].snap"),
                                              Scratch.Path("snappy[2024-03-03_14;05;10].snap")}));
  EXPECT_EQ(S->Slot(0).SnapShotFile, listed[1]);
  EXPECT_EQ(TSnapshotChoice(listed).Chosen(), listed[1]);
  S->SetSnapshotClock(nullptr);
}

// Snapshot, change, snapshot, then the first read back into the tab: the changed bank is asked
// about first, and Cancel keeps it.
TEST_F(SessionTest, ReadingASnapshotIntoAChangedTabAsksFirst)
{
  TUtc utc;
  TFixedClock clock;
  S->SetSnapshotClock(&clock);
  const std::string path = OpenNav("snappy.sf2");
  const std::string name = S->CurrentDoc()->INAM;
  ASSERT_TRUE(S->Snapshot());
  S->UpdateInfo({"", "", "Changed"});
  ASSERT_TRUE(S->Snapshot());
  const std::string first = ListSnapshots(path, false).front();
  const TSf2Riff* changed = S->CurrentDoc();

  Ui.Answers = {mrCancel};
  EXPECT_FALSE(S->OpenSnapshot(first));
  EXPECT_EQ(Ui.Texts().back(), std::string("The SoundFont has changed. Do you want to save the changes?") +
                                   "\nNOTE: A Snapshot was saved recently!");
  EXPECT_EQ(S->CurrentDoc(), changed);
  EXPECT_EQ(S->CurrentDoc()->INAM, "Changed");

  Ui.Answers = {mrNo};
  ASSERT_TRUE(S->OpenSnapshot(first));
  EXPECT_EQ(S->CurrentDoc()->SnapshotFileName, first);
  EXPECT_EQ(S->CurrentDoc()->INAM, name);
  S->SetSnapshotClock(nullptr);
}
