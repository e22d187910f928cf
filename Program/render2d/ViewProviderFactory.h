#pragma once

class QString;

namespace Vorn {

class DocumentObject;
class DocumentStore;
class Scene2DRenderer;
class ViewProvider;

// createViewProvider: the provider that shows the object on a canvas, chosen by
// the object's type name (and for group-like types by its class), made with the
// canvas's renderer and no parent; null for types the canvas does not draw.
// The store is published while the provider is made, so providers that read
// embedded images or PDF pages have it from their first build. The caller owns
// the result.
ViewProvider *createViewProvider(DocumentObject *object, Scene2DRenderer *renderer, DocumentStore *store);

// isGroupLikeType: the type names served by the composite factory (groups and
// the composite objects), whose children's providers are attached to them.
bool isGroupLikeType(const QString &typeName);

} // namespace Vorn
