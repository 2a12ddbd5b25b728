#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Image;

// View > Show Only Rated: the pictures below the least rating are set aside, out of every view and
// every command, while the album still holds them in its order. A picture with unsaved changes is
// never set aside, so no edit leaves the reach of Save All Edited or the question at the end.
class RatingFilter {
public:
    using Pictures = std::vector<std::unique_ptr<Image>>;

    // What Apply leaves: the pictures to show with their selected states, and the index of the one to
    // make current (the old current one, or the next shown after it, else the last shown; 0 when
    // none is shown).
    struct Shown {
        Pictures pictures;
        std::vector<uint8_t> selected;
        int current = 0;
        bool currentKept = false;
        Shown();
        ~Shown();
        Shown(Shown&&) noexcept;
    };

    RatingFilter();
    ~RatingFilter();

    // 0 shows every picture; 1 ... 5 the pictures with at least that many stars.
    int MinRating() const { return m_minRating; }
    void SetMinRating(int stars) { m_minRating = stars < 0 ? 0 : stars > 5 ? 5 : stars; }
    // Whether `picture` passes; a picture whose camera data were not read yet is read here.
    bool Passes(Image& picture) const;

    // Takes the shown pictures (with their selected states and the current index) and the set-aside
    // ones together in the album's order, and parts them again by the least rating.
    Shown Apply(Pictures shown, const std::vector<uint8_t>& selected, int current);

    // The whole album in its order, the set-aside pictures among the shown ones where they were.
    std::vector<Image*> Whole(const Pictures& shown) const;
    std::vector<Image*> SetAside() const;
    size_t SetAsideCount() const { return m_aside.size(); }
    // Forgets the set-aside pictures (the album is emptied).
    void Clear();
    // Before shown pictures leave the album: the set-aside ones that followed them follow what came
    // before them instead.
    void Forget(const Pictures& shown, const std::vector<const Image*>& leaving);
    // A shown picture's record is replaced by another for the same place (Save Image As).
    void Replaced(const Image* old, const Image* now);

private:
    // A set-aside picture comes back after the one it followed (shown or set aside; null: first), so
    // that it keeps its place through sorts of the shown ones.
    struct Aside {
        const Image* after;
        std::unique_ptr<Image> picture;
    };
    // Merges into the whole order; `take` is given each picture with whether it was shown and its index
    // among the shown or the set-aside ones.
    template <typename Take>
    void Merge(const std::vector<const Image*>& shown, Take take) const;

    int m_minRating = 0;
    std::vector<Aside> m_aside;
};
