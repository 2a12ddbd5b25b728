#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Image;

namespace platform {
class Bitmap;
}

// The edits of one decoded picture, step by step, so that each can be undone and redone. Every step is
// a list of named operations (as orvanel-tool spells them), all deterministic: a state is the decoded
// original with the first k steps replayed. Copies of a few states keep every undo to a short replay:
// the original, the state before the last step, and a state wherever the steps since the last copy
// kept took longer than the replay budget (so cheap turns share a copy, costly filters get one each).
class EditHistory {
public:
    struct Step {
        int label = 0;  // string number of the step's name ("ROTATE", ...)
        std::vector<std::string> ops;
        double ms = 0;  // how long the step took when it was made
    };

    // The most an undo replays, in milliseconds of the steps' own time (default 80). Tests set 0 to
    // keep every state.
    static void SetReplayBudget(double ms);

    // Runs `ops` on the picture as one step labelled `label` and records it, dropping any steps undone
    // before. On failure the picture is as it was and nothing is recorded. The record's history is made
    // at its first edit.
    static bool Apply(Image& image, int label, const std::vector<std::string>& ops);

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_steps.size(); }
    // The label of the step an undo or redo would take back or do again; 0 when there is none.
    int UndoLabel() const { return CanUndo() ? m_steps[m_position - 1].label : 0; }
    int RedoLabel() const { return CanRedo() ? m_steps[m_position].label : 0; }

    // Each changes the picture by one step; false (picture unchanged) when there is none or memory ran out.
    bool Undo(Image& image);
    bool Redo(Image& image);

    // The picture as it is now was written to its file: the record is unmodified here, and modified at
    // any other position.
    void MarkSaved() { m_savedPosition = m_position; }
    bool AtSaved() const { return m_savedPosition == m_position; }
    // The position the file holds; kNone when it can no longer be reached by undo or redo.
    static constexpr size_t kNone = size_t(-1);
    size_t SavedPosition() const { return m_savedPosition; }

    const std::vector<Step>& Steps() const { return m_steps; }
    // The position the file was last written at; false when no position matches the file.
    bool SavedPosition(size_t& position) const {
        position = m_savedPosition;
        return m_savedPosition <= m_steps.size();
    }
    size_t Position() const { return m_position; }
    // Memory held for the kept states, in bytes (the picture itself not counted).
    size_t Bytes() const;

    // A history for pixels that are taken as the original (a restored picture whose steps cannot be
    // replayed): nothing to undo, unmodified at position 0.
    static std::unique_ptr<EditHistory> Fresh(const Image& image);

    ~EditHistory();

private:
    EditHistory();
    // Puts the state after `count` steps into the picture.
    bool MoveTo(Image& image, size_t count);
    void DropSnapshotsAbove(size_t count);
    // Drops the copy of the state before the step at `previous` - 1 unless replaying to it would
    // take longer than the budget.
    void Settle(size_t previous);

    std::vector<Step> m_steps;
    size_t m_position = 0;
    size_t m_savedPosition = 0;
    // States by the number of steps applied; 0 (the original) always held.
    std::map<size_t, std::unique_ptr<platform::Bitmap>> m_snapshots;
};
