// "Save Image" of a JPEG that was only turned, flipped or cut on its grid: the file's coefficients are
// moved instead of the picture being encoded again.
#include <unistd.h>

#include <string>

#include "core/EditHistory.h"
#include "core/JPGImage.h"
#include "core/meta/ExifBlock.h"
#include "core/meta/XmpPacket.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"

namespace {

// The changes a history made between the file's position and the present, as operations on the file
// as written; false when one of them is not a turn, a flip or a cut, or a cut would have to be undone.
bool ChangesSinceSaved(const EditHistory& history, std::vector<std::string>& ops) {
    size_t saved = 0;
    if (!history.SavedPosition(saved)) return false;
    const size_t now = history.Position();
    const auto& steps = history.Steps();
    for (size_t k = saved; k < now; ++k) ops.insert(ops.end(), steps[k].ops.begin(), steps[k].ops.end());
    // Undone past the save: the steps taken back, backwards and each reversed.
    for (size_t k = saved; k > now; --k) {
        for (auto op = steps[k - 1].ops.rbegin(); op != steps[k - 1].ops.rend(); ++op) {
            if (*op == "rotate-cw")
                ops.push_back("rotate-ccw");
            else if (*op == "rotate-ccw")
                ops.push_back("rotate-cw");
            else if (*op == "rotate-180" || *op == "flip-h" || *op == "flip-v")
                ops.push_back(*op);
            else
                return false;
        }
    }
    return true;
}

constexpr size_t kLargestFile = size_t(1) << 30;

bool ReadFile(const std::string& host, QByteArray& bytes) {
    const int fd = platform::fs::host::OpenPlainFile(host);
    if (fd < 0) return false;
    std::string data;
    const bool ok = platform::fs::host::ReadAll(fd, kLargestFile, data);
    ::close(fd);
    if (ok) bytes = QByteArray(data.data(), qsizetype(data.size()));
    return ok;
}

}  // namespace

JPGImage::LosslessSave JPGImage::PlanLosslessSave() const {
    LosslessSave plan;
    const PixelBuffer& px = *m_pixels;
    if (!m_loaded || m_reduced || !px.bitmap) return plan;
    std::vector<std::string> ops;
    if (m_history ? !ChangesSinceSaved(*m_history, ops) : m_modified) return plan;
    std::string host;
    if (!HostPath(host) || !ReadFile(host, plan.file)) return plan;
    jpegtransform::Header header;
    if (!jpegtransform::ReadHeader(plan.file, header)) return plan;
    const auto* exifData = reinterpret_cast<const uint8_t*>(px.metadata.exif.constData());
    plan.orientation =
        QuarterTurn::ForOrientation(exif::ReadOrientation(exifData, size_t(px.metadata.exif.size())));
    plan.change = TurnAndCut::None(header.width, header.height);
    plan.change.turn = plan.orientation;
    plan.change.cut = {0, 0, plan.change.TurnedWidth(), plan.change.TurnedHeight()};
    if (!plan.change.AddAll(ops)) return plan;
    // The picture held must be what the change makes of the file, or the file is not what was read.
    if (plan.change.cut.Width() != px.width || plan.change.cut.Height() != px.height) return plan;
    plan.trim = jpegtransform::TrimFor(plan.change.turn, header);
    if (plan.change.Cuts() && (plan.trim.Needed() || !jpegtransform::CutOnGrid(plan.change, header)))
        return plan;
    plan.kind = plan.trim.Needed() ? LosslessSave::Kind::NeedsTrim : LosslessSave::Kind::Perfect;
    return plan;
}

bool JPGImage::SaveLossless(const LosslessSave& plan, bool trim, int trimLabel) {
    if (plan.kind == LosslessSave::Kind::None || (plan.kind == LosslessSave::Kind::NeedsTrim && !trim)) return false;
    QByteArray turned;
    if (jpegtransform::Transform(plan.file, plan.change, trim, turned) != jpegtransform::Result::Done) {
        platform::SetLastError(platform::ErrorCode::InvalidParameter);
        return false;
    }
    jpegtransform::Header header;
    if (!jpegtransform::ReadHeader(turned, header)) return false;
    PictureMetadata& meta = m_pixels->metadata;
    const QByteArray exifBlock = exif::WithPixelSize(exif::Upright(meta.exif), header.width, header.height);
    QByteArray out =
        jpegtransform::ReplaceMarkers(turned, exifBlock, TextMarkerPrefix(), {DescriptionMarker(), AuthorMarker()});
    if (out.isEmpty()) return false;
    // The XMP packet's own orientation and size follow too; the marker is kept as it was otherwise.
    const QByteArray packet = xmp::ForSave(meta.xmp, header.width, header.height);
    if (packet != meta.xmp) {
        const std::string withPacket = xmp::JpegWithPacket(out.toStdString(), packet);
        if (withPacket.empty()) return false;
        out = QByteArray::fromStdString(withPacket);
    }
    platform::fs::AtomicSave save;
    if (!save.Begin(GetPath())) return false;
    if (std::fwrite(out.constData(), 1, size_t(out.size()), save.File()) != size_t(out.size())) return false;
    if (!save.Commit()) return false;
    if (plan.trim.Needed()) {
        // The picture held loses the same edges as the file.
        const PixelRect kept = TurnRect(plan.change.turn, {0, 0, plan.change.width - plan.trim.right,
                                                            plan.change.height - plan.trim.bottom},
                                        plan.change.width, plan.change.height);
        EditHistory::Apply(*this, trimLabel,
                           {"crop=" + std::to_string(kept.left) + "," + std::to_string(kept.top) + "," +
                            std::to_string(kept.right) + "," + std::to_string(kept.bottom)});
    }
    meta.exif = exifBlock;
    meta.xmp = packet;
    meta.orientation = 1;
    meta.heldWidth = m_pixels->width;
    meta.heldHeight = m_pixels->height;
    NoteSaved();
    return true;
}
