#pragma once

#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QPushButton;

namespace Vorn {

class Canvas2DView;
class Document;
class DocumentAssetStore;
class DocumentObject;
class SceneObject2D;

// ContextStrokeFillBar: the small floating bar beside the selection of a
// drawing view: up to three square swatches (text colour, stroke, fill) of
// the selected 2D objects, marked mixed where they differ. The host feeds
// the selection in, shows the bar while it has a selection and tells it
// where the selection is on screen; the bar hides itself when nothing
// editable remains. The appearance editors that open from the swatches
// belong to the appearance editing panels and come with them.
class ContextStrokeFillBar : public QWidget
{
    Q_OBJECT

public:
    explicit ContextStrokeFillBar(QWidget *parent);
    ~ContextStrokeFillBar() override;

    void setDocument(DocumentAssetStore *store);
    // The document whose removals the bar follows.
    void trackDocument(Vorn::Document *document);
    // Keeps the 2D objects of the selection (a group stands for the first 2D
    // object inside it); hides the bar when none is left. Never shows it.
    void setSelection(const QList<QObject *> &selection);
    bool hasSelection() const { return !liveObjects.isEmpty(); }
    // Beside the view's current selection (following a tool's live preview).
    void repositionOver(Canvas2DView *view);
    // Beside a rectangle in global coordinates, unless the user moved the bar.
    void repositionOverRect(const QRect &globalRect);
    // Beside the right half of a widget, unless the user moved the bar.
    void repositionOverWidget(QWidget *widget);
    // Offer the fill whatever the shapes are (the 3D view's selection).
    void setAlwaysOfferFill(bool on);

    // Which swatches are offered and whether they show mixed values.
    bool offersText() const;
    bool offersFill() const;
    bool strokeMixed() const { return strokeIsMixed; }
    bool fillMixed() const { return fillIsMixed; }
    bool userMovedBar() const { return userMoved; }

Q_SIGNALS:
    void infoRequested(const QString &message);
    void errorRequested(const QString &message);
    void assetsChanged();
    void moreRequested();

public Q_SLOTS:
    void onThemeChanged();
    void onSelectedObjectChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    void purge();
    void onObjectAboutToBeRemoved(Vorn::DocumentObject *object);
    void dropConnections();
    // The one placement rule: 10 pixels right of the rectangle, vertically
    // centred, else left of it, kept on the screen.
    void placeBeside(const QRect &rect);

    QPointer<Document> trackedDocument;
    DocumentAssetStore *assetStore = nullptr;
    QList<QObject *> objects;
    QSet<QObject *> liveObjects;
    bool purgePending = false;
    bool refreshPending = false;
    QList<QMetaObject::Connection> connections;
    QPushButton *textButton = nullptr;
    QPushButton *strokeButton = nullptr;
    QPushButton *fillButton = nullptr;
    bool strokeIsMixed = false;
    bool fillIsMixed = false;
    bool textIsMixed = false;
    bool dragging = false;
    QPoint dragOffset;
    bool userMoved = false;
    bool alwaysOfferFill = true;
    bool includesGroup = false;
};

} // namespace Vorn
