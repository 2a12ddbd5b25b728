#include "core/Image.h"

#include "core/TextArchive.h"

Image::Image() : m_pixels(new PixelBuffer) {}

Image::~Image() { delete m_pixels; }

std::unique_ptr<Image> Image::CreateImageForType(const QString&) { return std::make_unique<Image>(); }

void Image::SetLocation(const QString& name, const QString& folder) {
    m_name = name;
    m_folder = folder;
}

void Image::GetLocation(QString& name, QString& folder) const {
    name = m_name;
    folder = m_folder;
}

void Image::SetType(const QString& extension) { m_type = extension.toLower(); }

QString Image::GetPath() const { return m_folder + QLatin1Char('\\') + m_name; }

bool Image::Serialize(TextArchive& archive) {
    QString* texts[] = {&m_name, &m_folder, &m_type, &m_description, &m_author};
    for (QString* text : texts) {
        if (archive.IsStoring() ? !archive.WriteText(*text) : !archive.ReadText(*text)) return false;
    }
    return true;
}

bool Image::LoadPicture(int, int) { return false; }
bool Image::LoadThumbnail() { return false; }
bool Image::SavePicture() { return false; }
void Image::ReleasePicture() {
    if (!m_pixels->bitmap) return;
    m_pixels->SetPicture(nullptr);
    m_loaded = false;
    m_modified = false;
}
void Image::UpdateFileSize() {}
void Image::FitThumbnail() {}
void Image::HandPixelsTo(Image& to) {
    std::swap(*to.m_pixels, *m_pixels);
    *m_pixels = PixelBuffer();
}
bool Image::DecodePicture(int, int) { return false; }
bool Image::DecodeThumbnail() { return false; }
bool Image::EncodePicture() { return false; }
