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
    const float scale = 1.0f / float(TextAtlas::kPageSize);
    for (const Viewport3DBakeEntry *face : faces) {
        const TextAtlas::Slot *slot = atlas.slotOf(face->textKey);
        if (!slot)
            continue;
        const size_t page = size_t(slot->page);
        const QVariantMap &quad = face->textQuad;
        const QVector3D corners[4] = {quad.value(QStringLiteral("tl")).value<QVector3D>(),
                                      quad.value(QStringLiteral("tr")).value<QVector3D>(),
                                      quad.value(QStringLiteral("bl")).value<QVector3D>(),
                                      quad.value(QStringLiteral("br")).value<QVector3D>()};
        const float u0 = float(slot->rect.left()) * scale, u1 = float(slot->rect.left() + slot->rect.width()) * scale;
        const float v0 = float(slot->rect.top()) * scale, v1 = float(slot->rect.top() + slot->rect.height()) * scale;
        // The face's top corners take the page rows of the image's last line:
        // the scene samples a page's first row at the bottom of the quad.
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        const float alpha = float(quad.value(QStringLiteral("opacity"), 1.0).toDouble());
        std::vector<float> &v = vertices[page];
        const quint32 base = quint32(v.size() / 9);
        for (int c = 0; c < 4; ++c) {
            v.insert(v.end(), {corners[c].x(), corners[c].y(), corners[c].z(), uv[c][0], uv[c][1], 1.0f, 1.0f, 1.0f,
                               alpha});
            for (int k = 0; k < 3; ++k) {
                bounds[page][0][k] = std::min(bounds[page][0][k], corners[c][k]);
                bounds[page][1][k] = std::max(bounds[page][1][k], corners[c][k]);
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
