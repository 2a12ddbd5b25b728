#pragma once

#include <QString>
#include <functional>
#include <vector>

class AlbumArchive;

// A view of a document: told to redraw by UpdateAllViews.
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    virtual void OnUpdate(CDocumentView* sender) = 0;
    // Only the flags or pixels of picture `index` changed (or of several pictures, kUpdatePictures):
    // views that keep a per-picture layout mend it here. Nothing else about the document changed, so
    // views without such a layout ignore it.
    virtual void OnPictureUpdate(CDocumentView* /*sender*/, int /*index*/) {}
};

// Hints of UpdateAllViews.
constexpr int kUpdateAll = -1;       // anything may have changed
constexpr int kUpdatePictures = -2;  // the flags of several pictures changed
constexpr int kUpdateFrame = -3;     // the current picture shows its animation's next frame

// The document side of the framework: the file path, the modified flag, the views to redraw, and the
// new, open, save and close steps. Files are read whole through Serialize, which must leave the
// document untouched when reading fails; saving goes through an atomic replacement of the file.
class CDocumentBase {
public:
    CDocumentBase() = default;
    virtual ~CDocumentBase() = default;
    CDocumentBase(const CDocumentBase&) = delete;
    CDocumentBase& operator=(const CDocumentBase&) = delete;

    // Device path of the document's file; empty for a document never saved.
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }
    bool IsModified() const { return m_modifiedFlag; }
    void SetModifiedFlag(bool modified = true) { m_modifiedFlag = modified; }

    void AddView(CDocumentView* view);
    void RemoveView(CDocumentView* view);
    // `hint` is kUpdateAll, kUpdatePictures, or the index of the one picture that changed.
    void UpdateAllViews(CDocumentView* sender = nullptr, int hint = kUpdateAll);

    virtual void DeleteContents() {}
    // Empties the document, clears the path and the modified flag.
    virtual bool OnNewDocument();
    // Reads the file; on failure reports it and leaves the document as it was.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the file; on failure reports it and leaves the previous file intact.
    virtual bool OnSaveDocument(const QString& path);
    virtual void OnCloseDocument();
    virtual bool Serialize(AlbumArchive& archive) = 0;

    // The question before a modified document is closed or replaced: false when the user cancels or
    // the save fails.
    bool SaveModified();
    // Saves under the document's path, or under one the user picks when there is none or `askPath`.
    bool DoSave(bool askPath);

    // The text of the last failed open or save, as it was reported.
    const QString& LastErrorMessage() const { return m_lastError; }
    // The same failure without the action and the path, for callers that name the file their own way.
    const QString& LastErrorReason() const { return m_lastReason; }

protected:
    // Runs `writeFile`, which writes what a save has just stored and not yet written (a big album's
    // earlier pieces went to the file while it was stored) and commits the file, and answers what it
    // answered. A document may do work of its own beside it that needs the stored document but not
    // the file; the document does not change until this returns.
    virtual bool WriteStored(const std::function<bool()>& writeFile) { return writeFile(); }
    // Reports "ACTION "PATH": REASON." and remembers it.
    void ReportError(const QString& action, const QString& path, const QString& reason);

private:
    QString m_pathName;
    bool m_modifiedFlag = false;
    std::vector<CDocumentView*> m_views;
    QString m_lastError;
    QString m_lastReason;
};
