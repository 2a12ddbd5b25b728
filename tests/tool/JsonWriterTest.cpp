#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>

#include "tool/Json.h"

namespace {

// Whatever a text holds, the JSON reads back as that text, through the fast ASCII path and the
// general one alike, and written out in pieces it is the same document.
TEST(JsonWriterTest, TextsReadBackAsWritten) {
    const QString texts[] = {
        QStringLiteral("P102.jpg"),
        QStringLiteral("\\tree\\A0 \"quoted\""),
        QStringLiteral("tab\tline\nreturn\r bell\x07 end"),
        QStringLiteral("caf\u00e9 \u65e5\u672c \U0001F600"),
        QString(),
    };
    tool::JsonWriter json;
    json.BeginObject().Key("texts").BeginArray();
    for (const QString& t : texts) json.Value(t);
    json.Value("plain").Value("bad \xff byte");
    json.EndArray().Key("n").Value(42LL).Key("yes").Value(true).EndObject();

    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray(json.Text().data(), qsizetype(json.Text().size()))).object();
    const QJsonArray read = object[QStringLiteral("texts")].toArray();
    ASSERT_EQ(read.size(), 7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read[i].toString(), texts[i]) << i;
    EXPECT_EQ(read[5].toString(), QStringLiteral("plain"));
    EXPECT_EQ(read[6].toString(), QStringLiteral("bad \ufffd byte"));  // not UTF-8: replaced, still JSON
    EXPECT_EQ(object[QStringLiteral("n")].toInt(), 42);
    EXPECT_TRUE(object[QStringLiteral("yes")].toBool());

    const std::string whole(json.Text());
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    tool::JsonWriter pieces;
    pieces.BeginObject().Key("texts").BeginArray();
    for (const QString& t : texts) {
        pieces.Value(t);
        pieces.FlushTo(stream);
    }
    pieces.Value("plain").Value("bad \xff byte");
    pieces.EndArray().Key("n").Value(42LL).Key("yes").Value(true).EndObject();
    pieces.FlushTo(stream);
    std::fclose(stream);
    EXPECT_EQ(std::string(buffer, size), whole);
    std::free(buffer);
}

}  // namespace
