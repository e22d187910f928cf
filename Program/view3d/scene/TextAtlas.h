#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace Vorn {

// TextAtlas: the rastered text faces of the 3D scene packed into a few
// square pages (premultiplied RGBA), so that all text draws with one model
// per page instead of one per text. A face keeps its place while its image
// stays the same (same revision); a changed or new face is packed anew
// (scaled down to a longest side first: kMaxSide for text) and the place of a
// face no longer shown becomes a hole. When holes take more than half of
// the packed area the live faces are copied into fresh pages. GUI thread.
class TextAtlas
{
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxSide = 192;
    static constexpr int kMaxImageSide = 1024;

    struct Slot
    {
        int page = -1;
        QRect rect;
        qint64 revision = 0;
        bool live = false;
    };

    // beginPass / endPass: around one rebuild's placements; faces not placed
    // in between are let go at the end.
    void beginPass();
    // place: the face's slot, packing its image when it is new or changed
    // (scaled down to maxSide on its longer side first); false for an image
    // that is empty or does not fit a page.
    bool place(const QString &key, const QImage &image, qint64 revision, Slot *slot, int maxSide = kMaxSide);
    void endPass();
    // slotOf: the face's place after the pass (null when it has none).
    [[nodiscard]] const Slot *slotOf(const QString &key) const;

    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
    [[nodiscard]] const QImage &pageImage(int page) const { return m_pages[size_t(page)].image; }
    // pageChanged: pixels of the page changed since the last takePageChanged.
    [[nodiscard]] bool takePageChanged(int page);
    // compacted: the places moved (pages rebuilt) during the last pass.
    [[nodiscard]] bool compacted() const { return m_compacted; }
    void clear();

private:
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page
    {
        QImage image;
        std::vector<Shelf> shelves;
        int top = 0;
        bool changed = false;
    };
    bool pack(const QSize &size, int *page, QPoint *at);
    void compact();

    std::vector<Page> m_pages;
    QHash<QString, Slot> m_slots;
    qint64 m_liveArea = 0;
    qint64 m_packedArea = 0;
    bool m_compacted = false;
};

} // namespace Vorn
