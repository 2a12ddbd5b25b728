#include "core/EditHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpsTestPictures.h"
#include "core/ops/NamedOperation.h"

namespace {

// The picture's visible bytes with its size: what an undo must give back exactly.
std::string Pixels(const Image& image) {
    const PixelBuffer& px = *image.m_pixels;
    std::string bytes = std::to_string(px.width) + "x" + std::to_string(px.height) + ":";
    for (int y = 0; y < px.height; ++y)
        bytes.append(reinterpret_cast<const char*>(px.bits + size_t(y) * px.stride), size_t(px.width) * 3);
    return bytes;
}

// The pixels the first `count` operations give when applied straight to a fresh copy of the picture.
std::string Straight(int w, int h, const std::vector<std::string>& ops, size_t count) {
    auto image = opstest::MakePicture(w, h, [](int x, int y) {
        return opstest::Px{uint8_t(x * 17), uint8_t(y * 29), uint8_t((x + 3 * y) * 7)};
    });
    std::string error;
    for (size_t i = 0; i < count; ++i) EXPECT_TRUE(ApplyNamedOperation(*image, ops[i], error)) << error;
    return Pixels(*image);
}

}  // namespace

// Every state reached by undo and redo is the state the shorter sequence gives from the original,
// whichever kept copy the replay starts from (every state kept, or only the original and the last);
// turns, cuts and resizes change the size on the way.
class EditHistoryBudget : public testing::TestWithParam<double> {
protected:
    void SetUp() override { EditHistory::SetReplayBudget(GetParam()); }
    void TearDown() override { EditHistory::SetReplayBudget(80); }
};
INSTANTIATE_TEST_SUITE_P(KeptCopies, EditHistoryBudget, testing::Values(0.0, 1e9));

TEST_P(EditHistoryBudget, UndoAndRedoGiveTheStatesOfTheShorterSequences) {
    const int w = 9, h = 7;
    const std::vector<std::string> ops = {
        "rotate-cw",    "brightness=25", "crop=1,1,6,8",      "flip-h", "resize-bicubic=11x5", "sharpen",
        "contrast=-30", "rotate-180",    "channels=10,-20,5", "blur",   "resize-fast=4x9"};
    auto image = opstest::MakePicture(w, h, [](int x, int y) {
        return opstest::Px{uint8_t(x * 17), uint8_t(y * 29), uint8_t((x + 3 * y) * 7)};
    });
    for (const std::string& op : ops) ASSERT_TRUE(EditHistory::Apply(*image, 7, {op})) << op;
    ASSERT_TRUE(image->m_history);
    EditHistory& history = *image->m_history;
    EXPECT_EQ(history.Position(), ops.size());
    EXPECT_TRUE(image->m_modified);

    for (size_t count = ops.size(); count-- > 0;) {
        ASSERT_TRUE(history.Undo(*image)) << count;
        EXPECT_EQ(Pixels(*image), Straight(w, h, ops, count)) << "after undo to " << count;
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo(*image));
    EXPECT_FALSE(image->m_modified) << "back at the decoded picture";
    for (size_t count = 1; count <= ops.size(); ++count) {
        ASSERT_TRUE(history.Redo(*image));
        EXPECT_EQ(Pixels(*image), Straight(w, h, ops, count)) << "after redo to " << count;
    }
    EXPECT_FALSE(history.Redo(*image));

    // A new step after some undos drops the steps undone.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(history.Undo(*image));
    ASSERT_TRUE(EditHistory::Apply(*image, 8, {"flip-v"}));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoLabel(), 8);
    std::vector<std::string> branch(ops.begin(), ops.begin() + long(ops.size() - 4));
    branch.push_back("flip-v");
    EXPECT_EQ(Pixels(*image), Straight(w, h, branch, branch.size()));
    ASSERT_TRUE(history.Undo(*image));
    EXPECT_EQ(Pixels(*image), Straight(w, h, branch, branch.size() - 1));
    EXPECT_EQ(history.RedoLabel(), 8);
}

TEST(EditHistory, TheSavedPositionDecidesTheModifiedMark) {
    auto image = opstest::MakePicture(4, 3, [](int x, int y) { return opstest::Grey(x * 40 + y); });
    ASSERT_TRUE(EditHistory::Apply(*image, 1, {"rotate-cw"}));
    ASSERT_TRUE(EditHistory::Apply(*image, 1, {"flip-h"}));
    image->m_history->MarkSaved();
    image->m_modified = false;
    ASSERT_TRUE(image->m_history->Undo(*image));
    EXPECT_TRUE(image->m_modified) << "an undo after a save differs from the file";
    ASSERT_TRUE(image->m_history->Redo(*image));
    EXPECT_FALSE(image->m_modified);
    // Past the saved state by a new branch, the saved one can no longer be reached.
    ASSERT_TRUE(image->m_history->Undo(*image));
    ASSERT_TRUE(EditHistory::Apply(*image, 1, {"flip-v"}));
    ASSERT_TRUE(image->m_history->Undo(*image));
    EXPECT_TRUE(image->m_modified);
}

TEST(EditHistory, AFailedStepLeavesPictureAndHistoryAsTheyWere) {
    auto image = opstest::MakePicture(6, 4, [](int x, int y) { return opstest::Grey(x * 30 + y); });
    ASSERT_TRUE(EditHistory::Apply(*image, 1, {"rotate-ccw"}));
    const std::string before = Pixels(*image);
    // The first operation applies; the second leaves nothing of the picture.
    EXPECT_FALSE(EditHistory::Apply(*image, 2, {"brightness=40", "crop=3,3,3,3"}));
    EXPECT_EQ(Pixels(*image), before);
    EXPECT_EQ(image->m_history->Position(), 1u);
    EXPECT_EQ(image->m_history->UndoLabel(), 1);

    // Without memory for the copy of the original, nothing is done either.
    auto fresh = opstest::MakePicture(6, 4, [](int x, int y) { return opstest::Grey(x * 30 + y); });
    const std::string original = Pixels(*fresh);
    const size_t limit = platform::Bitmap::AllocationLimit();
    platform::Bitmap::SetAllocationLimit(16);
    const bool applied = EditHistory::Apply(*fresh, 3, {"flip-h"});
    platform::Bitmap::SetAllocationLimit(limit);
    EXPECT_FALSE(applied);
    EXPECT_EQ(Pixels(*fresh), original);
    EXPECT_FALSE(fresh->m_history);
    EXPECT_FALSE(fresh->m_modified);
}

// Steps quicker than the replay budget share one copy: the original and the state before the last step.
// With no budget every state is kept.
TEST(EditHistory, KeepsCopiesOnlyWhereReplayingWouldTakeLong) {
    for (const double budget : {1e9, 0.0}) {
        EditHistory::SetReplayBudget(budget);
        auto image = opstest::MakePicture(64, 64, [](int x, int y) { return opstest::Grey(x + y); });
        const size_t one = image->m_pixels->bitmap->ByteSize();
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(EditHistory::Apply(*image, 1, {"flip-h"}));
        EXPECT_EQ(image->m_history->Bytes(), (budget > 0 ? 2 : 30) * one) << budget;
        EXPECT_EQ(image->HeldBytes(), image->m_history->Bytes() + one);
    }
    EditHistory::SetReplayBudget(80);
    auto image = opstest::MakePicture(8, 8, [](int x, int y) { return opstest::Grey(x + y); });
    ASSERT_TRUE(EditHistory::Apply(*image, 1, {"flip-h"}));
    image->ReleasePicture();
    EXPECT_FALSE(image->m_history) << "a released picture has nothing left to undo";
}
