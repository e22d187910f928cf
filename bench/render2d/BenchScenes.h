#pragma once

// Scene builders shared by the render2d benchmarks, so that the tessellation
// and frame figures are taken on the very same drawing.

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <cmath>
#include <numbers>
#include <random>

namespace BenchScenes {

constexpr int kDraftingCount = 100000;

// ensureGuiApp: text outlines need a font database and frames a platform,
// hence one GUI application for the process (offscreen unless a platform
// is chosen).
inline void ensureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_render2d";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

inline QList<QPainterPath> draftingTextPaths()
{
    const QStringList labels = {"DMX 1.101", "Truss A12", "Stage Left", "FOH", "Hoist 1t", "Spot 575",
                                "Wash 1200", "Pipe 3", "Downstage", "Ch 42", "Universe 7", "Line Array"};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(120.0);
    QList<QPainterPath> paths;
    for (const QString &label : labels) {
        QPainterPath p;
        p.addText(QPointF(0, 0), font, label);
        paths.append(p);
    }
    return paths;
}

inline QPainterPath draftingStar(const QPointF &c, double r, int points)
{
    QPolygonF poly;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = k * std::numbers::pi / points;
        const double radius = k % 2 ? r * 0.45 : r;
        poly << c + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

// draftingScene: kDraftingCount records over 4,000,000 world units square, a
// quarter each of lines, polylines, filled shapes and text outlines; with
// onlyKind 0..3 just that quarter. Seeded, so every run draws the same scene.
// The records are created and given their paths but not re-indexed.
inline void draftingScene(Vorn::Scene2DRenderer &renderer, int onlyKind = -1)
{
    ensureGuiApp();
    const QList<QPainterPath> texts = draftingTextPaths();
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> pos(-2.0e6, 2.0e6);
    std::uniform_real_distribution<double> size(200.0, 20000.0);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);

    for (int i = 0; i < kDraftingCount; ++i) {
        if (onlyKind >= 0 && i % 4 != onlyKind)
            continue;
        Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
        const QPointF at(pos(rng), pos(rng));
        const double s = size(rng);
        QPainterPath path;
        switch (i % 4) {
        case 0: // line
            path.moveTo(at);
            path.lineTo(at + QPointF(s * jitter(rng), s * jitter(rng)));
            r->strokeEnabled = true;
            break;
        case 1: { // polyline
            QPointF p = at;
            path.moveTo(p);
            for (int k = 0; k < 24; ++k) {
                p += QPointF(s * 0.1 * jitter(rng), s * 0.1 * jitter(rng));
                path.lineTo(p);
            }
            r->strokeEnabled = true;
            break;
        }
        case 2: // filled shape
            switch ((i / 4) % 4) {
            case 0: path.addRect(QRectF(at, QSizeF(s, s * 0.6))); break;
            case 1: path.addEllipse(at, s, s * 0.7); break;
            case 2: path.addRoundedRect(QRectF(at, QSizeF(s, s)), s * 0.1, s * 0.1); break;
            default: path = draftingStar(at, s, 5); break;
            }
            r->fillMode = (i / 16) % 8 == 0 ? 3 : 1;
            r->strokeEnabled = true;
            break;
        default: // text outline
            path = texts.at((i / 4) % texts.size()).translated(at);
            r->fillMode = 1;
            break;
        }
        r->setPath(path);
    }
}

} // namespace BenchScenes
