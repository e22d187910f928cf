#pragma once

#include "scene/data/UniqueId.h"

#include <QColor>
#include <QObject>
#include <QPointer>

namespace Vorn {

class DocumentObject;
class GroupViewProvider;
class Scene2DRenderer;

// ViewProvider: the presenter of one document object on a 2D canvas. It binds
// the object to the canvas's renderer, follows the object's objectChanged, and
// declares the operations through which the canvas view drives every provider
// alike (selection, highlight, opacity override, z offset, rebuilds). This root
// draws nothing: every operation of its own is empty.
//
// The canvas view owns providers; a provider addresses its renderables in the
// renderer by id and never owns them. The object is watched through a guarded
// pointer, so a provider that outlives its object only stops working.
//
// One object has at most one provider per renderer: its records are keyed by
// the object's id and go with the provider, so a second provider would share
// them and delete them under the first. A provider made while another holds
// its object in that renderer gets no renderer (it draws nothing and logs a warning)
// and leaves the first one's records alone.
class ViewProvider : public QObject
{
    Q_OBJECT

public:
    explicit ViewProvider(DocumentObject *object, QObject *parent = nullptr);
    ~ViewProvider() override;

    DocumentObject *object() const;
    // The object's id as copied at construction (the null id without an object).
    UniqueId objectId() const { return m_objectId; }
    Scene2DRenderer *renderer() const { return m_renderer; }
    // shownInk: a stroke, fill or text colour as this provider's view shows it
    // over its ground (groundInk with the renderer's dark-ground switch).
    QColor shownInk(const QColor &colour) const;
    // The group provider that lists this provider as a child, or null.
    GroupViewProvider *parentGroup() const { return m_parentGroup; }
    void setParentGroup(GroupViewProvider *group) { m_parentGroup = group; }

    virtual void setOpacityOverride(double opacity);
    virtual void setZOffset(double offset);
    virtual void setSelectionOutlineHidden(bool hidden);
    virtual void refreshVisibility();

public Q_SLOTS:
    virtual void update2DRepresentation();
    virtual void update3DRepresentation();
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);
    // Rebuilds (2D, then 3D) unless the renderer suppresses updates during a
    // bulk edit whose renderables the canvas view moves itself.
    void onObjectChanged();

protected:
    // setRenderer: binds the provider to the renderer, claiming its object
    // there; stays without a renderer when another provider holds the object.
    void setRenderer(Scene2DRenderer *renderer);

private:
    QPointer<QObject> m_object; // the DocumentObject shown
    UniqueId m_objectId;
    Scene2DRenderer *m_renderer = nullptr;
    GroupViewProvider *m_parentGroup = nullptr;
};

} // namespace Vorn
