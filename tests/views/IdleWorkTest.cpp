#include "views/IdleWork.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <string>
#include <vector>

#include "StripFixtures.h"
#include "platform/qt/IdleDriver.h"
#include "res/CommandIds.h"

using viewtest::Shape;

namespace {

// The answer a table row expects. Rows that expect None carry -1 as the index, but that number is
// never compared.
struct Want {
    IdleTask::Kind kind;
    int index;
};

// Pictures by letter: T thumbnail and picture decoded, t thumbnail only, p no thumbnail yet, x cannot
// be decoded.
COvViewDoc& Fill(COvViewDoc& album, const std::string& shapes) {
    for (char c : shapes) {
        // Every letter other than T, t and p ends up as Missing, so a mistyped letter gives a bad
        // file and not an error.
        const Shape shape = c == 'T'   ? Shape::Decoded
                            : c == 't' ? Shape::Thumbnail
                            : c == 'p' ? Shape::Pending
                                       : Shape::Missing;
        viewtest::AddPicture(album, shape, 16, 12, 1, 8, 6);
    }
    return album;
}

// In "ttTt" with picture 2 current, both neighbours lack their picture and 1 wins over 3. In
// "tptt" the neighbours lack theirs too, but the missing thumbnail at 1 goes before them.
TEST(IdleWork, ThumbnailsFirstThenThePreviousThenTheNextPicture) {
    struct Case {
        const char* name;
        const char* shapes;
        int current;
        int viewMode;
        Want want;
    } cases[] = {
        {"first missing thumbnail in album order",
         "ttpxp",
         0,
         res::ID_VIEW_FILM_STRIP,
         {IdleTask::Thumbnail, 2}},
        {"thumbnails before neighbours", "tptt", 2, res::ID_VIEW_FILM_STRIP, {IdleTask::Thumbnail, 1}},
        {"thumbnails also in the list modes", "tp", 0, res::ID_VIEW_ORGANIZER, {IdleTask::Thumbnail, 1}},
        {"previous neighbour before the next", "ttTt", 2, res::ID_VIEW_FILM_STRIP, {IdleTask::Picture, 1}},
        {"next when the previous is decoded", "TTtt", 1, res::ID_VIEW_MINI_STRIP, {IdleTask::Picture, 2}},
        {"next when there is no previous", "ttt", 0, res::ID_VIEW_EDIT, {IdleTask::Picture, 1}},
        {"a bad file is never retried", "xTx", 1, res::ID_VIEW_FILM_STRIP, {IdleTask::None, -1}},
        {"last picture has no next", "tT", 1, res::ID_VIEW_FILM_STRIP, {IdleTask::Picture, 0}},
        {"nothing beyond the neighbours", "tTTTt", 2, res::ID_VIEW_FILM_STRIP, {IdleTask::None, -1}},
        {"no decoding for the thumbnails view", "ttt", 1, res::ID_VIEW_THUMBNAILS, {IdleTask::None, -1}},
        {"no decoding for the organizer", "ttt", 1, res::ID_VIEW_ORGANIZER, {IdleTask::None, -1}},
        {"empty album", "", 0, res::ID_VIEW_FILM_STRIP, {IdleTask::None, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new album, so nothing loaded for one row can change the choice in the
        // next.
        COvViewDoc album;
        Fill(album, c.shapes).m_current = c.current;
        const IdleTask task = NextIdleTask(album, c.viewMode);
        EXPECT_EQ(task.kind, c.want.kind);
        if (c.want.kind != IdleTask::None) {
            EXPECT_EQ(task.index, c.want.index);
        }
    }
}

TEST(IdleWork, AnswersWhetherToBeCalledAgain) {
    COvViewDoc album;
    Fill(album, "TTT").m_current = 1;  // nothing to do
    viewtest::FakeHost host;
    // The first rounds after an input are the framework's.
    EXPECT_TRUE(RunIdleWork(0, &album, &host, nullptr));
    // Count 2 still answers true with nothing to do and count 3 answers false, which fixes the
    // boundary between the two.
    EXPECT_TRUE(RunIdleWork(2, &album, &host, nullptr));
    EXPECT_FALSE(RunIdleWork(3, &album, &host, nullptr));
    // Without an album or a host there is nothing to work on, and the answer must be false, not a
    // crash.
    EXPECT_FALSE(RunIdleWork(3, nullptr, &host, nullptr));
    EXPECT_FALSE(RunIdleWork(3, &album, nullptr, nullptr));
    // Switched off (an animation runs): nothing, even with work waiting.
    COvViewDoc waiting;
    Fill(waiting, "pp");
    host.idleWork = false;
    EXPECT_FALSE(RunIdleWork(5, &waiting, &host, nullptr));
    // Both flags are still as Fill left them, so the refused round neither made the thumbnail nor
    // marked the file as bad.
    EXPECT_FALSE(waiting.m_pictures[0]->m_thumbnailLoaded);
    EXPECT_TRUE(waiting.m_pictures[0]->m_exists);
}

// A picture record whose decoders make pixels in memory and log what they were asked.
class LoggingImage : public Image {
public:
    // The log is borrowed, not owned, and must outlive the picture.
    explicit LoggingImage(std::vector<std::string>* log, int id) : m_log(log), m_id(id) {}

protected:
    bool DecodeThumbnail(int) override {
        m_log->push_back("thumb " + std::to_string(m_id));
        m_pixels->SetThumbnail(viewtest::MakeSolid(40, 30, 0));
        return true;
    }
    bool DecodePicture(int width, int height) override {
        m_log->push_back("picture " + std::to_string(m_id));
        m_limit = width * 10000 + height;
        m_pixels->SetPicture(viewtest::MakeSolid(8, 6, 0));
        return true;
    }

private:
    std::vector<std::string>* m_log;
    int m_id;

public:
    int m_limit = 0;
};

TEST(IdleWork, IdleRoundsFillTheAlbumOnePieceAtATime) {
    std::vector<std::string> log;
    COvViewDoc album;
    for (int i = 0; i < 5; ++i) {
        auto picture = std::make_unique<LoggingImage>(&log, i);
        picture->m_exists = true;
        album.m_pictures.push_back(std::move(picture));
    }
    album.m_current = 2;
    viewtest::FakeHost host;
    // Each call is one idle round; every piece of work asks for the next round at once, and only the
    // round that finds nothing left answers false.
    std::vector<bool> answers;
    for (int round = 0; round < 8; ++round) answers.push_back(RunIdleWork(3, &album, &host, nullptr));
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    EXPECT_EQ(log, (std::vector<std::string>{"thumb 0", "thumb 1", "thumb 2", "thumb 3", "thumb 4",
                                             "picture 1", "picture 3"}));
    EXPECT_NE(static_cast<LoggingImage&>(*album.m_pictures[1]).m_limit, 0);
}

// Through the real driver and event loop: once woken, the idle work decodes both neighbours without any
// further input, then sleeps.
TEST(IdleWork, BothNeighboursAreDecodedWhileTheUserDoesNothing) {
    std::vector<std::string> log;
    COvViewDoc album;
    for (int i = 0; i < 4; ++i) {
        auto picture = std::make_unique<LoggingImage>(&log, i);
        picture->m_exists = true;
        album.m_pictures.push_back(std::move(picture));
    }
    album.m_current = 1;
    viewtest::FakeHost host;
    platform::IdleDriver driver([&](long count) { return RunIdleWork(count, &album, &host, nullptr); });
    driver.Wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.IsSleeping(); }, 5000));
    EXPECT_TRUE(album.m_pictures[0]->m_loaded);
    EXPECT_TRUE(album.m_pictures[2]->m_loaded);
    EXPECT_FALSE(album.m_pictures[3]->m_loaded);
    EXPECT_EQ(log.back(), "picture 2");
}

}  // namespace
