#include "view3d/scene/TextAtlas.h"

#include <QPainter>

#include <algorithm>

namespace Vorn {

namespace {

// textAtlasPadding: empty pixels around every face, so that filtering never
// reads a neighbour.
constexpr int kTextAtlasPadding = 1;

QImage textAtlasFace(const QImage &image, int maxSide)
{
    QImage face = image;
    const int side = std::max(face.width(), face.height());
    if (side > maxSide)
        face = face.scaled(face.size() * (double(maxSide) / double(side)), Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    if (face.format() != QImage::Format_RGBA8888_Premultiplied)
        face = face.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    return face;
}

} // namespace

void TextAtlas::clear()
{
    m_pages.clear();
    m_slots.clear();
    m_liveArea = 0;
    m_packedArea = 0;
}

void TextAtlas::beginPass()
{
    m_compacted = false;
    for (Slot &slot : m_slots)
        slot.live = false;
}

bool TextAtlas::pack(const QSize &size, int *page, QPoint *at)
{
    const int w = size.width() + 2 * kTextAtlasPadding;
    const int h = size.height() + 2 * kTextAtlasPadding;
    if (w > kPageSize || h > kPageSize)
        return false;
    for (size_t p = 0; p <= m_pages.size(); ++p) {
        if (p == m_pages.size()) {
            Page fresh;
            fresh.image = QImage(kPageSize, kPageSize, QImage::Format_RGBA8888_Premultiplied);
            fresh.image.fill(Qt::transparent);
            m_pages.push_back(std::move(fresh));
        }
        Page &candidate = m_pages[p];
        for (Shelf &shelf : candidate.shelves) {
            if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= kPageSize) {
                *page = int(p);
                *at = QPoint(shelf.x + kTextAtlasPadding, shelf.y + kTextAtlasPadding);
                shelf.x += w;
                return true;
            }
        }
        if (candidate.top + h <= kPageSize) {
            candidate.shelves.push_back({candidate.top, h, w});
            *page = int(p);
            *at = QPoint(kTextAtlasPadding, candidate.top + kTextAtlasPadding);
            candidate.top += h;
            return true;
        }
    }
    return false;
}

bool TextAtlas::place(const QString &key, const QImage &image, qint64 revision, Slot *slot, int maxSide)
{
    auto found = m_slots.find(key);
    if (found != m_slots.end() && found->revision == revision && found->page >= 0) {
        if (!found->live)
            m_liveArea += qint64(found->rect.width()) * found->rect.height();
        found->live = true;
        *slot = *found;
        return true;
    }
    if (found != m_slots.end()) {
        if (found->live)
            m_liveArea -= qint64(found->rect.width()) * found->rect.height();
        m_slots.erase(found);
    }
    if (image.isNull())
        return false;
    const QImage face = textAtlasFace(image, maxSide);
    int page = -1;
    QPoint at;
    if (!pack(face.size(), &page, &at))
        return false;
    Page &target = m_pages[size_t(page)];
    QPainter painter(&target.image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, face);
    painter.end();
    target.changed = true;
    Slot made;
    made.page = page;
    made.rect = QRect(at, face.size());
    made.revision = revision;
    made.live = true;
    m_slots.insert(key, made);
    const qint64 area = qint64(face.width()) * face.height();
    m_liveArea += area;
    m_packedArea += area;
    *slot = made;
    return true;
}

void TextAtlas::endPass()
{
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->live) {
            ++it;
            continue;
        }
        it = m_slots.erase(it);
    }
    qint64 live = 0;
    for (const Slot &slot : std::as_const(m_slots))
        live += qint64(slot.rect.width()) * slot.rect.height();
    m_liveArea = live;
    if (m_slots.isEmpty()) {
        m_pages.clear();
        m_packedArea = 0;
        return;
    }
    if (m_pages.size() > 1 && m_liveArea * 2 < m_packedArea)
        compact();
}

void TextAtlas::compact()
{
    std::vector<Page> old = std::move(m_pages);
    m_pages.clear();
    m_packedArea = 0;
    QList<QString> keys = m_slots.keys();
    // Tallest first packs the shelves tighter.
    std::sort(keys.begin(), keys.end(), [this](const QString &a, const QString &b) {
        return m_slots.value(a).rect.height() > m_slots.value(b).rect.height();
    });
    for (const QString &key : std::as_const(keys)) {
        Slot &slot = m_slots[key];
        int page = -1;
        QPoint at;
        if (!pack(slot.rect.size(), &page, &at)) {
            slot.page = -1;
            continue;
        }
        Page &target = m_pages[size_t(page)];
        QPainter painter(&target.image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, old[size_t(slot.page)].image, slot.rect);
        painter.end();
        target.changed = true;
        slot.page = page;
        slot.rect = QRect(at, slot.rect.size());
        m_packedArea += qint64(slot.rect.width()) * slot.rect.height();
    }
    m_compacted = true;
}

const TextAtlas::Slot *TextAtlas::slotOf(const QString &key) const
{
    const auto found = m_slots.constFind(key);
    return found == m_slots.constEnd() || found->page < 0 ? nullptr : &*found;
}

bool TextAtlas::takePageChanged(int page)
{
    if (page < 0 || page >= int(m_pages.size()))
        return false;
    const bool changed = m_pages[size_t(page)].changed;
    m_pages[size_t(page)].changed = false;
    return changed;
}

} // namespace Vorn
