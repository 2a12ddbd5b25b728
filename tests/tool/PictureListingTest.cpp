#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Image.h"
#include "tool/Json.h"
#include "tool/PictureListing.h"

namespace {

// What the entry is, said key by key.
void WriteKeyByKey(const Image& p, tool::JsonWriter& json) {
    json.BeginObject();
    json.Key("class").Value(p.ClassName());
    json.Key("name").Value(p.m_name);
    json.Key("folder").Value(p.m_folder);
    json.Key("type").Value(p.m_type);
    json.Key("description").Value(p.m_description);
    json.Key("author").Value(p.m_author);
    json.Key("exists").Value(p.m_exists);
    json.EndObject();
}

// The entries kept from one picture to the next (folder, type, class) change as a listing goes on,
// and every text may need escapes: the listing stays byte for byte what the keys and values give.
TEST(PictureListingTest, EntriesAreWhatTheirKeysAndValuesWrite) {
    struct Row {
        const char16_t *name, *folder, *type, *description, *author;
        bool exists;
    };
    const Row rows[] = {
        {u"a.jpg", u"\\F", u"jpg", u"", u"", true},
        {u"b \"q\".jpg", u"\\F", u"jpg", u"two\nlines", u"caf\u00e9", true},
        {u"c.tif", u"\\F", u"tif", u"", u"", false},
        {u"c.tif", u"\\F\\sub \"x\"", u"tif", u"", u"\u65e5\u672c", true},
        {u"tab\t.gif", u"\\F\\sub \"x\"", u"gif", u"bell\x07", u"", true},
        {u"d.jpg", u"\\F", u"jpg", u"", u"", true},
        {u"\U0001F600.png", u"", u"png", u"back\\slash", u"", false},
    };
    std::vector<std::unique_ptr<Image>> pictures;
    for (const Row& r : rows) {
        auto p = Image::CreateForFile(QString::fromUtf16(r.name), QString::fromUtf16(r.folder), QString::fromUtf16(r.type));
        p->SetDescription(QString::fromUtf16(r.description));
        p->SetAuthor(QString::fromUtf16(r.author));
        p->m_exists = r.exists;
        pictures.push_back(std::move(p));
    }
    tool::JsonWriter fast, plain;
    fast.BeginArray();
    plain.BeginArray();
    tool::PictureListing listing;
    for (const auto& p : pictures) {
        listing.Write(*p, fast);
        WriteKeyByKey(*p, plain);
    }
    fast.EndArray();
    plain.EndArray();
    EXPECT_EQ(fast.Text(), plain.Text());
}

}  // namespace
