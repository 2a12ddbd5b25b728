#include "core/RecoveryFile.h"

#include <cstring>

#include "core/Image.h"

namespace recoveryfile {

namespace {

constexpr char kMagic[8] = {'O', 'V', 'R', 'E', 'C', 'O', 'V', '1'};
// Bounds far above what the program writes, so that a damaged file cannot ask for much.
constexpr uint32_t kMaxText = 1 << 16;
constexpr uint32_t kMaxSteps = 1 << 20;
constexpr uint32_t kMaxOps = 64;
constexpr uint32_t kMaxOp = 1024;

void Put32(QByteArray& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

void PutText(QByteArray& out, const QByteArray& text) {
    Put32(out, uint32_t(text.size()));
    out.append(text);
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool Get32(uint32_t& v) {
        if (Left() < 4) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.constData()) + m_at;
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_at += 4;
        return true;
    }
    bool GetText(QByteArray& text, uint32_t max) {
        uint32_t n = 0;
        if (!Get32(n) || n > max || n > Left()) return false;
        text = m_bytes.mid(qsizetype(m_at), qsizetype(n));
        m_at += n;
        return true;
    }
    bool Skip(const char* expected, size_t n) {
        if (Left() < n || std::memcmp(m_bytes.constData() + m_at, expected, n) != 0) return false;
        m_at += n;
        return true;
    }
    size_t Left() const { return size_t(m_bytes.size()) - m_at; }
    QByteArray Rest() const { return m_bytes.mid(qsizetype(m_at)); }

private:
    const QByteArray& m_bytes;
    size_t m_at = 0;
};

}  // namespace

QByteArray Write(const Image& image, const QString& album) {
    const PixelBuffer& px = *image.m_pixels;
    if (!px.bitmap) return {};
    QByteArray out(kMagic, sizeof kMagic);
    PutText(out, album.toUtf8());
    PutText(out, image.GetPath().toUtf8());
    Put32(out, px.width);
    Put32(out, px.height);
    // The steps since the file was written: replayed on the file they give these pixels again.
    std::vector<EditHistory::Step> steps;
    if (const EditHistory* h = image.m_history.get();
        h && h->SavedPosition() != EditHistory::kNone && h->SavedPosition() <= h->Position())
        steps.assign(h->Steps().begin() + long(h->SavedPosition()), h->Steps().begin() + long(h->Position()));
    Put32(out, uint32_t(steps.size()));
    for (const EditHistory::Step& step : steps) {
        Put32(out, uint32_t(step.label));
        Put32(out, uint32_t(step.ops.size()));
        for (const std::string& op : step.ops) PutText(out, QByteArray::fromStdString(op));
    }
    out.reserve(out.size() + qsizetype(px.width) * 3 * px.height);
    for (int y = 0; y < px.height; ++y)
        out.append(reinterpret_cast<const char*>(px.bits + size_t(y) * px.stride), qsizetype(px.width) * 3);
    return out;
}

bool Read(const QByteArray& bytes, RecoveredPicture& out) {
    Reader r(bytes);
    QByteArray album, picture;
    uint32_t width = 0, height = 0, stepCount = 0;
    if (!r.Skip(kMagic, sizeof kMagic) || !r.GetText(album, kMaxText) || !r.GetText(picture, kMaxText) ||
        !r.Get32(width) || !r.Get32(height) || width == 0 || height == 0 || width > 65535 || height > 65535 ||
        !r.Get32(stepCount) || stepCount > kMaxSteps)
        return false;
    std::vector<EditHistory::Step> steps;
    for (uint32_t i = 0; i < stepCount; ++i) {
        EditHistory::Step step;
        uint32_t label = 0, opCount = 0;
        if (!r.Get32(label) || !r.Get32(opCount) || opCount == 0 || opCount > kMaxOps) return false;
        step.label = int(label);
        for (uint32_t k = 0; k < opCount; ++k) {
            QByteArray op;
            if (!r.GetText(op, kMaxOp)) return false;
            step.ops.push_back(op.toStdString());
        }
        steps.push_back(std::move(step));
    }
    if (r.Left() != size_t(width) * 3 * height) return false;
    out.album = QString::fromUtf8(album);
    out.picture = QString::fromUtf8(picture);
    out.width = int(width);
    out.height = int(height);
    out.steps = std::move(steps);
    out.pixels = r.Rest();
    return true;
}

}  // namespace recoveryfile
