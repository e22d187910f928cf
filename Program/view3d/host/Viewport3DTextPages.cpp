// Viewport3D: the text faces of the scene, packed into the pages of one
// atlas and drawn from one geometry per page.

#include "view3d/host/Viewport3D.h"

#include "view3d/scene/TextAtlas.h"
#include "view3d/scene/TextPageGeometry.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QVector3D>

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

// viewport3DTextPagesFace: the four vertices of a face (position, atlas
// coordinates, white, the face's opacity), top corners on the image's last
// rows: the scene samples a page's first row at the bottom of the quad.
std::array<float, 36> viewport3DTextPagesFace(const QVariantMap &quad, const QRect &rect)
{
    const QVector3D corners[4] = {quad.value(QStringLiteral("tl")).value<QVector3D>(),
                                  quad.value(QStringLiteral("tr")).value<QVector3D>(),
                                  quad.value(QStringLiteral("bl")).value<QVector3D>(),
                                  quad.value(QStringLiteral("br")).value<QVector3D>()};
    const float scale = 1.0f / float(TextAtlas::kPageSize);
    const float u0 = float(rect.left()) * scale, u1 = float(rect.left() + rect.width()) * scale;
    const float v0 = float(rect.top()) * scale, v1 = float(rect.top() + rect.height()) * scale;
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    const float alpha = float(quad.value(QStringLiteral("opacity"), 1.0).toDouble());
    std::array<float, 36> out{};
    for (int c = 0; c < 4; ++c) {
        const float vertex[9] = {corners[c].x(), corners[c].y(), corners[c].z(), uv[c][0], uv[c][1], 1.0f, 1.0f, 1.0f,
                                 alpha};
        std::copy(std::begin(vertex), std::end(vertex), out.begin() + c * 9);
    }
    return out;
}

} // namespace

bool Viewport3D::patchTextFaces(const std::vector<const Viewport3DBakeEntry *> &faces,
                                const std::vector<int> &changed)
{
    if (!textAtlas || textFaceSpots.size() != faces.size())
        return false;
    // Only faces that keep their raster (the same key and revision, so the
    // same atlas slot) are written over in place.
    for (int i : changed) {
        const QVariantMap &before = textQuadList[i].toMap();
        const Viewport3DBakeEntry *face = faces[size_t(i)];
        if (before.value(QStringLiteral("key")) != face->textQuad.value(QStringLiteral("key"))
            || before.value(QStringLiteral("rev")) != face->textQuad.value(QStringLiteral("rev"))
            || !textAtlas->slotOf(face->textKey) || textFaceSpots[size_t(i)].first < 0)
            return false;
    }
    for (int i : changed) {
        const Viewport3DBakeEntry *face = faces[size_t(i)];
        const auto [page, first] = textFaceSpots[size_t(i)];
        if (page >= int(textPageSlots.size()))
            return false;
        const std::array<float, 36> vertices = viewport3DTextPagesFace(face->textQuad, textAtlas->slotOf(face->textKey)->rect);
        textPageSlots[page].geometry->patchFace(first, vertices.data());
        textQuadList[i] = face->textQuad;
    }
    return true;
}

void Viewport3D::rebuildTextPages(const std::vector<const Viewport3DBakeEntry *> &faces, const std::vector<bool> &isText)
{
    if (!textAtlas)
        textAtlas = std::make_unique<TextAtlas>();
    TextAtlas &atlas = *textAtlas;
    atlas.beginPass();
    for (size_t i = 0; i < faces.size(); ++i) {
        const Viewport3DBakeEntry *face = faces[i];
        const bool text = i < isText.size() && isText[i];
        TextAtlas::Slot slot;
        (void)atlas.place(face->textKey, face->textImage, face->textQuad.value(QStringLiteral("rev")).toLongLong(),
                          &slot, text ? TextAtlas::kMaxSide : TextAtlas::kMaxImageSide);
    }
    atlas.endPass();

    const int pages = atlas.pageCount();
    std::vector<std::vector<float>> vertices(size_t(std::max(pages, 0)));
    std::vector<std::vector<quint32>> indices(size_t(std::max(pages, 0)));
    std::vector<std::array<QVector3D, 2>> bounds(size_t(std::max(pages, 0)),
                                                 {QVector3D(1e30f, 1e30f, 1e30f), QVector3D(-1e30f, -1e30f, -1e30f)});
    textFaceSpots.assign(faces.size(), {-1, 0});
    for (size_t f = 0; f < faces.size(); ++f) {
        const Viewport3DBakeEntry *face = faces[f];
        const TextAtlas::Slot *slot = atlas.slotOf(face->textKey);
        if (!slot)
            continue;
        const size_t page = size_t(slot->page);
        const std::array<float, 36> face4 = viewport3DTextPagesFace(face->textQuad, slot->rect);
        std::vector<float> &v = vertices[page];
        const quint32 base = quint32(v.size() / 9);
        textFaceSpots[f] = {int(page), int(base)};
        v.insert(v.end(), face4.begin(), face4.end());
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 3; ++k) {
                bounds[page][0][k] = std::min(bounds[page][0][k], face4[size_t(c * 9 + k)]);
                bounds[page][1][k] = std::max(bounds[page][1][k], face4[size_t(c * 9 + k)]);
            }
        }
        indices[page].insert(indices[page].end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }

    // Each time the list of pages is published anew, the scene makes a new
    // model and texture for every page and drops the old ones. A texture of
    // the scene that goes away leaves a direct callback to itself on the page
    // pixels it showed, which runs on the render thread the next time those
    // pixels get a render node. So published pixels are never handed to a
    // second texture: a new list carries new pixel objects (sharing the
    // bytes), and the old ones are let go.
    const bool republish = textPageList.size() != pages;
    while (textPageSlots.size() < pages) {
        TextPageSlot slot;
        slot.geometry = new TextPageGeometry;
        slot.geometry->setParent(this);
        textPageSlots.append(slot);
    }
    for (int p = 0; p < textPageSlots.size(); ++p) {
        TextPageSlot &slot = textPageSlots[p];
        if (p >= pages) {
            slot.geometry->setFaces({}, {}, {}, {});
            if (republish && slot.texture) {
                slot.texture->deleteLater();
                slot.texture = nullptr;
            }
            continue;
        }
        const std::vector<float> &v = vertices[size_t(p)];
        const std::vector<quint32> &i = indices[size_t(p)];
        slot.geometry->setFaces(QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size() * sizeof(float))),
                                QByteArray(reinterpret_cast<const char *>(i.data()), qsizetype(i.size() * sizeof(quint32))),
                                bounds[size_t(p)][0], bounds[size_t(p)][1]);
        const bool changed = atlas.takePageChanged(p);
        TextPageTexture *old = slot.texture;
        if (republish || !old) {
            slot.texture = new TextPageTexture;
            slot.texture->setParent(this);
            if (old && !changed)
                slot.texture->copyPage(*old);
            else
                slot.texture->setPage(atlas.pageImage(p));
            if (old)
                old->deleteLater();
        } else if (changed) {
            slot.texture->setPage(atlas.pageImage(p));
        }
    }
    if (republish) {
        QVariantList list;
        for (int p = 0; p < pages; ++p) {
            QVariantMap map;
            map.insert(QStringLiteral("geometry"), QVariant::fromValue<QObject *>(textPageSlots[p].geometry));
            map.insert(QStringLiteral("texture"), QVariant::fromValue<QObject *>(textPageSlots[p].texture));
            list.append(map);
        }
        textPageList = list;
        Q_EMIT textPagesChanged();
    }
}

} // namespace Vorn
