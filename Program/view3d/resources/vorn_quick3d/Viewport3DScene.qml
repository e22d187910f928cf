import QtQuick
import QtQuick3D
import Vorn.Viewport3D 1.0

// The 3D scene of a Vorn viewport. It holds no document data of its own: it
// binds to the host published as "viewport", declares the geometry buckets
// the host fills by object name, and calls the host's invokables with pick
// results and rays. Render space is Y up; 10000 units are one metre.
Item {
    id: root
    width: 800
    height: 600

    readonly property real k_minDist: 500
    readonly property real k_maxDist: 50000000
    readonly property real k_defaultDist: 100000
    property real yaw: 45.0
    property real pitch: -35.264
    property real dist: k_defaultDist
    property vector3d target: Qt.vector3d(0, 0, 0)
    property bool ortho: false
    property bool framedOnce: false
    readonly property bool captureMode: viewport ? viewport.captureMode : false
    property var textPagesOverride: null
    readonly property bool cameraEditMode: viewport ? viewport.cameraEditMode : false
    property bool flying: false
    property bool orbitIndicatorOn: false
    property vector3d orbitPivotPos: Qt.vector3d(0, 0, 0)
    property color brandAxisX: "#d45757"
    property color brandAxisY: "#3fa66a"
    property color brandAxisZ: "#3b82c4"
    property bool marqueeOn: false
    property bool marqueeCrossing: false
    property real marqueeX: 0
    property real marqueeY: 0
    property real marqueeW: 0
    property real marqueeH: 0
    property real lastToolHoverX: -1e9
    property real lastToolHoverY: -1e9

    readonly property color bgColor: viewport ? viewport.backgroundColor : "#2b2b2b"
    readonly property bool lightBg: (0.2126 * bgColor.r + 0.7152 * bgColor.g + 0.0722 * bgColor.b) > 0.5
    // The ink of the overlays drawn straight over the scene (the navigation
    // cube, the scale bar): dark on the light theme's background, light on
    // the dark one's, so that they read in both.
    readonly property color hudInk: lightBg ? Qt.rgba(0.13, 0.15, 0.18, 1) : Qt.rgba(226 / 255, 232 / 255, 240 / 255, 1)
    readonly property real wpp: 0.828 * dist / Math.max(view3d.height, 1)
    readonly property real camNear: ortho ? -Math.max(dist * 50, 100000) : Math.max(dist * 0.001, 0.1)
    readonly property real camFar: Math.max(dist * 50, 100000)
    readonly property vector3d viewDirB: Qt.vector3d(-Math.sin(yaw * Math.PI / 180) * Math.cos(pitch * Math.PI / 180),
                                                     Math.sin(pitch * Math.PI / 180),
                                                     -Math.cos(yaw * Math.PI / 180) * Math.cos(pitch * Math.PI / 180))
    readonly property vector3d camPosB: Qt.vector3d(target.x - viewDirB.x * dist, target.y - viewDirB.y * dist,
                                                    target.z - viewDirB.z * dist)

    // ---- Camera functions
    function frameScene(minDist) {
        if (!viewport)
            return
        target = viewport.sceneCenter
        var fit = Math.max(viewport.sceneRadius, 1) * 2.4
        if (minDist !== undefined)
            fit = Math.max(fit, minDist)
        dist = Math.min(Math.max(fit, k_minDist), k_maxDist)
    }
    function noteUserCameraGesture() {
        framedOnce = true
        if (viewport)
            viewport.cancelPendingCameraRestore()
    }
    function setView(p, y) {
        pitch = p
        yaw = y
        framedOnce = true
        if (viewport) {
            viewport.cancelPendingCameraRestore()
            viewport.setWorkPlaneForView(p, y)
        }
    }
    function projectToScreen(bakedPos) {
        return view3d.mapFrom3DScene(bakedPos)
    }
    function basis() {
        var cy = Math.cos(yaw * Math.PI / 180), sy = Math.sin(yaw * Math.PI / 180)
        var cp = Math.cos(pitch * Math.PI / 180), sp = Math.sin(pitch * Math.PI / 180)
        return { r: Qt.vector3d(cy, 0, -sy), u: Qt.vector3d(sy * sp, cp, cy * sp), b: Qt.vector3d(cp * sy, -sp, cp * cy) }
    }
    function panBy(dx, dy) {
        noteUserCameraGesture()
        var k = wpp
        var e = basis()
        target = target.minus(e.r.times(dx * k)).plus(e.u.times(dy * k))
    }
    function rotX(a, v) {
        var c = Math.cos(a), s = Math.sin(a)
        return Qt.vector3d(v.x, v.y * c - v.z * s, v.y * s + v.z * c)
    }
    function rotY(a, v) {
        var c = Math.cos(a), s = Math.sin(a)
        return Qt.vector3d(v.x * c + v.z * s, v.y, -v.x * s + v.z * c)
    }
    function rigRotate(y, p, v) {
        return rotY(y * Math.PI / 180, rotX(p * Math.PI / 180, v))
    }
    function rigUnrotate(y, p, v) {
        return rotX(-p * Math.PI / 180, rotY(-y * Math.PI / 180, v))
    }
    function orbitTo(pivot, newYaw, newPitch) {
        noteUserCameraGesture()
        if (pivot !== null && pivot !== undefined) {
            var rel = pivot.minus(target)
            var r1 = rigRotate(newYaw, newPitch, rigUnrotate(yaw, pitch, rel))
            target = pivot.minus(r1)
        }
        yaw = newYaw
        pitch = newPitch
    }
    function feedToolHoverView(vx, vy, mods) {
        if (!viewport || (vx === lastToolHoverX && vy === lastToolHoverY))
            return
        lastToolHoverX = vx
        lastToolHoverY = vy
        if (viewport.gizmoVisible) {
            var g = gizmoPickView.pick(vx, vy)
            var name = g.objectHit ? g.objectHit.objectName : ""
            viewport.gizmoHover(name.indexOf("gizmo:") === 0 ? name : "")
        }
        if (viewport.faceToolActive) {
            var fray = navArea.rayAtD(vx, vy)
            var fp = view3d.pick(vx, vy)
            viewport.faceHover(fp.objectHit !== null, fp.scenePosition, fp.sceneNormal, fray.o, fray.d, wpp)
        } else if (!viewport.gizmoVisible && viewport.toolHoverHighlightActive) {
            var ray = navArea.rayAt(vx, vy)
            var p = view3d.pick(vx, vy)
            viewport.toolHoverProbe(p.objectHit !== null, p.scenePosition, ray.o, ray.d, wpp)
        }
        if (viewport.drawToolActive) {
            var dray = navArea.rayAtD(vx, vy)
            var dp = view3d.pick(vx, vy)
            viewport.drawMove(dp.objectHit !== null, dp.scenePosition, dp.sceneNormal, dray.o, dray.d, 0, mods,
                              wpp, vx, vy)
        }
    }
    function endToolHoverChrome() {
        lastToolHoverX = -1e9
        lastToolHoverY = -1e9
        if (viewport && viewport.drawToolActive)
            viewport.drawHoverEnd()
        if (viewport && viewport.toolHoverHighlightActive)
            viewport.toolHoverProbe(false, Qt.vector3d(0, 0, 0), Qt.vector3d(0, 0, 0), Qt.vector3d(0, 0, 0), 0)
        if (viewport && viewport.faceToolActive)
            viewport.faceHover(false, Qt.vector3d(0, 0, 0), Qt.vector3d(0, 0, 0), Qt.vector3d(0, 0, 0),
                               Qt.vector3d(0, 0, 0), 0)
    }
    function externalHoverGlobal(gx, gy) {
        var p = root.mapFromGlobal(gx, gy)
        if (p.x < 0 || p.y < 0 || p.x > width || p.y > height)
            return
        feedToolHoverView(p.x, p.y, 0)
    }

    onTargetChanged: if (viewport) viewport.updateGridForCamera(target.x, target.y, target.z, dist, wpp)
    onDistChanged: if (viewport) viewport.updateGridForCamera(target.x, target.y, target.z, dist, wpp)
    onYawChanged: if (viewport) viewport.updateGridPlaneForCamera(pitch, yaw)
    onPitchChanged: if (viewport) viewport.updateGridPlaneForCamera(pitch, yaw)
    onWidthChanged: if (viewport) viewport.updateGridForCamera(target.x, target.y, target.z, dist, wpp)
    onHeightChanged: if (viewport) viewport.updateGridForCamera(target.x, target.y, target.z, dist, wpp)
    function reportEdit() {
        if (viewport && cameraEditMode)
            viewport.reportCameraEditState(yaw, pitch, dist, target, ortho)
    }
    onOrthoChanged: reportEdit()
    Component.onCompleted: {
        yawChanged.connect(reportEdit)
        pitchChanged.connect(reportEdit)
        distChanged.connect(reportEdit)
        targetChanged.connect(reportEdit)
    }

    Connections {
        target: viewport
        function onSceneMetricsChanged() {
            if (!root.framedOnce && viewport.sceneRadius > 0) {
                root.framedOnce = true
                root.frameScene(root.k_defaultDist)
            }
        }
    }

    // ---- Shared materials of the document buckets
    CustomMaterial {
        id: fillOpaqueMat
        property real premultiplied: 0.0
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        vertexShader: "scene_fill.vert"
        fragmentShader: "scene_fill.frag"
        property real lightingOn: viewport && viewport.lightingEnabled && !viewport.hiddenLineMode ? 1.0 : 0.0
        property vector3d sunDir: sunNode.forward
        property real sunLevel: viewport && viewport.sunEnabled ? viewport.sunIntensity : 0.0
        property real ambientLevel: viewport ? (viewport.ambientEnabled ? viewport.ambientBrightness : (viewport.sunEnabled ? 0.0 : 1.0)) : 0.35
    }
    CustomMaterial {
        id: fillBlendMat
        property real premultiplied: 1.0
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.BackFaceCulling
        sourceBlend: CustomMaterial.One
        destinationBlend: CustomMaterial.OneMinusSrcAlpha
        vertexShader: "scene_fill.vert"
        fragmentShader: "scene_fill.frag"
        property real lightingOn: fillOpaqueMat.lightingOn
        property vector3d sunDir: fillOpaqueMat.sunDir
        property real sunLevel: fillOpaqueMat.sunLevel
        property real ambientLevel: fillOpaqueMat.ambientLevel
    }
    CustomMaterial {
        id: edgesMat
        property real premultiplied: 1.0
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        sourceBlend: CustomMaterial.One
        destinationBlend: CustomMaterial.OneMinusSrcAlpha
        vertexShader: "scene_fill.vert"
        fragmentShader: "scene_fill.frag"
        property real lightingOn: 0.0
        property vector3d sunDir: Qt.vector3d(0, -1, 0)
        property real sunLevel: 0.0
        property real ambientLevel: 1.0
    }
    CustomMaterial {
        id: chromeMat
        property real premultiplied: 1.0
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        sourceBlend: CustomMaterial.One
        destinationBlend: CustomMaterial.OneMinusSrcAlpha
        vertexShader: "scene_fill.vert"
        fragmentShader: "scene_fill.frag"
        property real lightingOn: 0.0
        property vector3d sunDir: Qt.vector3d(0, -1, 0)
        property real sunLevel: 0.0
        property real ambientLevel: 1.0
    }
    CustomMaterial {
        id: edgeQuadMat
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        sourceBlend: CustomMaterial.One
        destinationBlend: CustomMaterial.OneMinusSrcAlpha
        vertexShader: "hl_edge_quad.vert"
        fragmentShader: "hl_edge_quad.frag"
        property vector3d viewDirB: root.viewDirB
        property vector3d camPosB: root.camPosB
        property real orthoView: root.ortho ? 1.0 : 0.0
        property real wpp: root.wpp
        property real edgeBias: 0.5
    }
    CustomMaterial {
        id: instancedFillMat
        property real premultiplied: 0.0
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        vertexShader: "scene_fill_instanced.vert"
        fragmentShader: "scene_fill.frag"
        property real lightingOn: fillOpaqueMat.lightingOn
        property vector3d sunDir: fillOpaqueMat.sunDir
        property real sunLevel: fillOpaqueMat.sunLevel
        property real ambientLevel: fillOpaqueMat.ambientLevel
    }
    CustomMaterial {
        id: instancedBlendMat
        property real premultiplied: 1.0
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        sourceBlend: CustomMaterial.One
        destinationBlend: CustomMaterial.OneMinusSrcAlpha
        vertexShader: "scene_fill_instanced.vert"
        fragmentShader: "scene_fill.frag"
        property real lightingOn: fillOpaqueMat.lightingOn
        property vector3d sunDir: fillOpaqueMat.sunDir
        property real sunLevel: fillOpaqueMat.sunLevel
        property real ambientLevel: fillOpaqueMat.ambientLevel
    }
    CustomMaterial {
        id: maskDepthMat
        shadingMode: CustomMaterial.Unshaded
        cullMode: Material.NoCulling
        fragmentShader: "selmask_depth.frag"
    }

    // ---- Selection mask source: the selected geometry with packed depth,
    // drawn under the scene (never seen) as the outline effect's mask.
    View3D {
        id: selMaskView
        anchors.fill: parent
        z: -1
        // Qt Quick 3D 6.4 does not hand another view's texture to an effect,
        // so the mask is kept (the host fills it) but not drawn; the outline
        // is drawn from geomSelection instead.
        visible: false
        camera: root.ortho ? maskOrtho : maskPersp
        environment: SceneEnvironment {
            backgroundMode: SceneEnvironment.Transparent
            clearColor: Qt.rgba(0, 0, 0, 0)
            tonemapMode: SceneEnvironment.TonemapModeNone
        }
        Node {
            position: root.target
            eulerRotation: Qt.vector3d(root.pitch, root.yaw, 0)
            PerspectiveCamera {
                id: maskPersp
                z: root.dist
                fieldOfView: 45
                clipNear: Math.max(root.dist * 0.001, 0.1)
                clipFar: root.camFar
            }
            OrthographicCamera {
                id: maskOrtho
                z: root.dist
                clipNear: -root.camFar
                clipFar: root.camFar
                horizontalMagnification: view3d.height > 0 ? view3d.height / (0.828 * root.dist) : 1
                verticalMagnification: horizontalMagnification
            }
        }
        Model {
            visible: maskFill.hasData
            geometry: SceneGeometry3D { id: maskFill; objectName: "geomSelMaskFill" }
            materials: [ maskDepthMat ]
        }
        Model {
            visible: maskLine.hasData
            geometry: SceneGeometry3D { id: maskLine; objectName: "geomSelMaskLine" }
            materials: [ maskDepthMat ]
        }
    }

    // ---- The document scene
    View3D {
        id: view3d
        anchors.fill: parent
        camera: root.ortho ? orthoCamera : perspCamera
        environment: SceneEnvironment {
            id: sceneEnvironment
            backgroundMode: root.captureMode ? SceneEnvironment.Transparent : SceneEnvironment.Color
            clearColor: root.captureMode ? Qt.rgba(0, 0, 0, 0) : root.bgColor
            antialiasingMode: SceneEnvironment.MSAA
            antialiasingQuality: SceneEnvironment.High
            tonemapMode: SceneEnvironment.TonemapModeNone
            aoStrength: 0
            effects: {
                if (!viewport || !viewport.effectsEnabled)
                    return []
                var list = []
                if (viewport.hiddenLineMode)
                    list.push(hlSilhouetteEffect)
                if (root.cameraEditMode)
                    return list
                if (viewport.aoEnabled)
                    list.push(aoEffect)
                return list
            }
        }

        Node {
            id: cameraRig
            position: root.target
            eulerRotation: Qt.vector3d(root.pitch, root.yaw, 0)
            PerspectiveCamera {
                id: perspCamera
                z: root.dist
                fieldOfView: 45
                clipNear: Math.max(root.dist * 0.001, 0.1)
                clipFar: Math.max(root.dist * 50, 100000)
            }
            OrthographicCamera {
                id: orthoCamera
                z: root.dist
                clipNear: -Math.max(root.dist * 50, 100000)
                clipFar: Math.max(root.dist * 50, 100000)
                horizontalMagnification: view3d.height > 0 ? view3d.height / (0.828 * root.dist) : 1
                verticalMagnification: horizontalMagnification
            }
        }

        DirectionalLight {
            id: sunNode
            visible: viewport ? viewport.lightingEnabled : false
            eulerRotation: Qt.vector3d(viewport ? -viewport.sunAltitude : 55, viewport ? viewport.sunAzimuth : 135, 0)
            brightness: viewport && viewport.sunEnabled ? viewport.sunIntensity : 0
        }

        Model {
            visible: !root.captureMode && !root.cameraEditMode && gridGeometry.hasData
            geometry: SceneGeometry3D { id: gridGeometry; objectName: "geomGrid" }
            materials: [ chromeMat ]
        }

        Repeater3D {
            model: viewport ? viewport.geomChunkCount : 0
            delegate: Node {
                required property int index
                Model {
                    visible: opaqueGeometry.hasData
                    pickable: true
                    geometry: SceneGeometry3D { id: opaqueGeometry; objectName: "geomFillsOpaque" + index }
                    materials: [ fillOpaqueMat ]
                }
                Model {
                    visible: blendGeometry.hasData
                    pickable: true
                    geometry: SceneGeometry3D { id: blendGeometry; objectName: "geomFillsBlend" + index }
                    materials: [ fillBlendMat ]
                }
                Model {
                    visible: edgeGeometry.hasData
                    geometry: SceneGeometry3D { id: edgeGeometry; objectName: "geomEdges" + index }
                    materials: [ edgesMat ]
                }
                Model {
                    visible: quadGeometry.hasData
                    geometry: SceneGeometry3D { id: quadGeometry; objectName: "geomEdgeQuads" + index }
                    materials: [ edgeQuadMat ]
                }
            }
        }

        // The selection outline: silhouette and outline edges of the selected
        // objects as wide edge quads, hidden where the scene hides them.
        Model {
            visible: !root.cameraEditMode && !root.captureMode && selectionGeometry.hasData
            geometry: SceneGeometry3D { id: selectionGeometry; objectName: "geomSelection" }
            materials: [ edgeQuadMat ]
        }
        Model {
            visible: !root.cameraEditMode && faceHighlight.hasData
            geometry: SceneGeometry3D { id: faceHighlight; objectName: "geomFaceHighlight" }
            materials: [ chromeMat ]
        }
        Model {
            visible: !root.cameraEditMode && faceOutline.hasData
            geometry: SceneGeometry3D { id: faceOutline; objectName: "geomFaceOutline" }
            materials: [ chromeMat ]
        }
        Model {
            visible: !root.cameraEditMode && hoverHighlight.hasData
            geometry: SceneGeometry3D { id: hoverHighlight; objectName: "geomHoverHighlight" }
            materials: [ chromeMat ]
        }
        Model {
            visible: !root.cameraEditMode && hoverOutline.hasData
            geometry: SceneGeometry3D { id: hoverOutline; objectName: "geomHoverOutline" }
            materials: [ chromeMat ]
        }

        // Text faces: one model per atlas page of the viewport (the offscreen
        // capture hands its own copies of the pages in textPagesOverride).
        Repeater3D {
            model: root.textPagesOverride !== null ? root.textPagesOverride : (viewport ? viewport.textPages : [])
            delegate: Model {
                required property var modelData
                pickable: true
                geometry: modelData.geometry
                materials: [
                    CustomMaterial {
                        shadingMode: CustomMaterial.Unshaded
                        cullMode: Material.NoCulling
                        sourceBlend: CustomMaterial.One
                        destinationBlend: CustomMaterial.OneMinusSrcAlpha
                        vertexShader: "text_page.vert"
                        fragmentShader: "text_page.frag"
                        property TextureInput page: TextureInput {
                            texture: Texture {
                                textureData: modelData.texture
                                generateMipmaps: true
                                mipFilter: Texture.Linear
                            }
                        }
                    }
                ]
            }
        }

        // Instanced asset groups.
        Repeater3D {
            model: viewport ? viewport.assetInstanceGroups : []
            delegate: Node {
                required property var modelData
                Model {
                    visible: modelData.opaque !== null && modelData.opaque.hasData
                    geometry: modelData.opaque
                    instancing: modelData.table
                    materials: [ instancedFillMat ]
                }
                Model {
                    visible: modelData.blend !== null && modelData.blend.hasData
                    geometry: modelData.blend
                    instancing: modelData.table
                    materials: [ instancedBlendMat ]
                }
                Model {
                    visible: modelData.edges !== null && modelData.edges.hasData
                    geometry: modelData.edges
                    instancing: modelData.table
                    materials: [ instancedBlendMat ]
                }
            }
        }

        // Rig braces: one cylinder, one instance per brace.
        Model {
            source: "#Cylinder"
            pickable: false
            instancing: AssetInstanceTable { objectName: "rigBraceInstanceTable" }
            materials: [
                DefaultMaterial {
                    diffuseColor: "white"
                    lighting: viewport && viewport.lightingEnabled ? DefaultMaterial.FragmentLighting : DefaultMaterial.NoLighting
                    cullMode: Material.NoCulling
                    blendMode: viewport && viewport.rigBracesTranslucent ? DefaultMaterial.SourceOver : DefaultMaterial.SourceOver
                }
            ]
        }

        // Converted model assets.
        Repeater3D {
            model: viewport ? viewport.meshModels : null
            delegate: Node {
                id: meshRoot
                property string url: model.url
                property string objectId: model.objectId
                property var loaded: null
                property int boundsTries: 0
                visible: viewport ? !viewport.hiddenLineMode : true
                position: model.position
                rotation: model.rotation
                scale: model.scale
                function makePickable(node) {
                    if (!node)
                        return
                    if (node.pickable !== undefined)
                        node.pickable = true
                    for (var i = 0; i < node.children.length; ++i)
                        makePickable(node.children[i])
                }
                function reportBounds() {
                    var lo = Qt.vector3d(1e30, 1e30, 1e30)
                    var hi = Qt.vector3d(-1e30, -1e30, -1e30)
                    var any = false
                    function walk(node) {
                        if (!node)
                            return
                        if (node.bounds !== undefined && node.bounds.maximum.x >= node.bounds.minimum.x) {
                            var mn = node.bounds.minimum, mx = node.bounds.maximum
                            for (var c = 0; c < 8; ++c) {
                                var p = Qt.vector3d((c & 1) ? mx.x : mn.x, (c & 2) ? mx.y : mn.y, (c & 4) ? mx.z : mn.z)
                                var q = meshRoot.mapPositionFromNode(node, p)
                                lo = Qt.vector3d(Math.min(lo.x, q.x), Math.min(lo.y, q.y), Math.min(lo.z, q.z))
                                hi = Qt.vector3d(Math.max(hi.x, q.x), Math.max(hi.y, q.y), Math.max(hi.z, q.z))
                                any = true
                            }
                        }
                        for (var i = 0; i < node.children.length; ++i)
                            walk(node.children[i])
                    }
                    walk(meshRoot.loaded)
                    if (any && viewport)
                        viewport.reportModelBounds(objectId, lo, hi)
                    return any
                }
                Timer {
                    id: boundsTimer
                    interval: 150
                    repeat: true
                    onTriggered: {
                        meshRoot.boundsTries += 1
                        if (meshRoot.reportBounds() || meshRoot.boundsTries >= 6)
                            stop()
                    }
                }
                function load() {
                    if (loaded) {
                        loaded.destroy()
                        loaded = null
                    }
                    if (url === "")
                        return
                    if (url.endsWith(".mesh")) {
                        loaded = Qt.createQmlObject('import QtQuick3D; Model { pickable: true; materials: [ DefaultMaterial { diffuseColor: "#bfbfbf" } ] }', meshRoot)
                        if (!loaded) {
                            console.warn("[balsam] mesh Model create failed for", url)
                            return
                        }
                        loaded.source = url
                    } else {
                        var component = Qt.createComponent(url)
                        var finish = function() {
                            if (component.status === Component.Ready) {
                                loaded = component.createObject(meshRoot)
                                if (!loaded)
                                    console.warn("[balsam] createObject failed for", url)
                            } else if (component.status === Component.Error) {
                                console.warn("[balsam] QML load error:", url, "-", component.errorString())
                            }
                            makePickable(loaded)
                            reportBounds()
                            boundsTries = 0
                            boundsTimer.start()
                        }
                        if (component.status === Component.Loading)
                            component.statusChanged.connect(finish)
                        else
                            finish()
                        return
                    }
                    makePickable(loaded)
                    reportBounds()
                    boundsTries = 0
                    boundsTimer.start()
                }
                Component.onCompleted: load()
                onUrlChanged: load()
            }
        }

        // Working plane.
        Model {
            source: "#Rectangle"
            visible: viewport ? (!root.captureMode && !root.cameraEditMode && viewport.workingPlaneVisible) : false
            eulerRotation: viewport && viewport.workingPlaneAxis === 1 ? Qt.vector3d(0, 0, 0)
                         : (viewport && viewport.workingPlaneAxis === 2 ? Qt.vector3d(0, 90, 0) : Qt.vector3d(-90, 0, 0))
            position: viewport && viewport.workingPlaneAxis === 1 ? Qt.vector3d(0, 0, viewport.workingPlaneY)
                    : (viewport && viewport.workingPlaneAxis === 2 ? Qt.vector3d(viewport.workingPlaneY, 0, 0)
                                                                  : Qt.vector3d(0, viewport ? viewport.workingPlaneY : 0, 0))
            scale: {
                var s = viewport ? Math.max(viewport.sceneRadius, 5000) * 3 / 100 : 100
                return Qt.vector3d(s, s, 1)
            }
            materials: [
                DefaultMaterial {
                    lighting: DefaultMaterial.NoLighting
                    diffuseColor: "#254a90d9"
                    cullMode: Material.NoCulling
                }
            ]
        }

        // ---- Post effects
        Texture {
            id: maskTexture
            sourceItem: selMaskView
            magFilter: Texture.Nearest
            minFilter: Texture.Nearest
            mipFilter: Texture.None
            tilingModeHorizontal: Texture.ClampToEdge
            tilingModeVertical: Texture.ClampToEdge
        }
        Effect {
            id: hlSilhouetteEffect
            property vector4d inkColor: root.lightBg ? Qt.vector4d(0.10, 0.11, 0.12, 1) : Qt.vector4d(0.90, 0.91, 0.92, 1)
            property real silhouetteWidthPx: viewport ? 1.2 * viewport.edgeWidthPx : 1.2
            property real wppSu: root.wpp
            property real camNear: root.camNear
            property real camFar: root.camFar
            property real isOrtho: root.ortho ? 1.0 : 0.0
            passes: [ Pass { shaders: [ Shader { stage: Shader.Fragment; shader: "hl_silhouette.frag" } ] } ]
        }
        Effect {
            id: aoEffect
            property real tanHalfFov: 0.41421356
            property real aspect: view3d.height > 0 ? view3d.width / view3d.height : 1
            property real camDist: root.dist
            property real aoRadius: viewport ? Math.max(viewport.sceneRadius * 0.06, 100) : 100
            property real aoIntensity: viewport ? viewport.aoStrength / 100 * 1.4 : 0
            property real aoBias: 0.02
            property real camNear: root.camNear
            property real camFar: root.camFar
            property real isOrtho: root.ortho ? 1.0 : 0.0
            passes: [ Pass { shaders: [ Shader { stage: Shader.Fragment; shader: "ssao_effect.frag" } ] } ]
        }
        Effect {
            id: outlineEffect
            property TextureInput maskTex: TextureInput { texture: maskTexture }
            property vector4d outlineColor: Qt.vector4d(0.0, 0xae / 255, 1.0, 1.0)
            property real radiusPx: 3.0
            property real depthEps: 200.0
            property real dashCount: 100
            property real dashDuty: 0.4
            property real maskOn: viewport && viewport.hasSelection ? 1.0 : 0.0
            property real camNear: root.camNear
            property real camFar: root.camFar
            property real isOrtho: root.ortho ? 1.0 : 0.0
            passes: [ Pass { shaders: [ Shader { stage: Shader.Fragment; shader: "outline_effect.frag" } ] } ]
        }
    }

    // ---- World chrome drawn over the document
    View3D {
        id: gizmoView
        anchors.fill: parent
        visible: !root.captureMode
        camera: root.ortho ? overlayOrtho : overlayPersp
        environment: SceneEnvironment {
            backgroundMode: SceneEnvironment.Transparent
            clearColor: Qt.rgba(0, 0, 0, 0)
            antialiasingMode: SceneEnvironment.MSAA
            antialiasingQuality: SceneEnvironment.High
            tonemapMode: SceneEnvironment.TonemapModeNone
        }
        Node {
            position: root.target
            eulerRotation: Qt.vector3d(root.pitch, root.yaw, 0)
            PerspectiveCamera {
                id: overlayPersp
                z: root.dist
                fieldOfView: 45
                clipNear: Math.max(root.dist * 0.001, 0.1)
                clipFar: root.camFar
            }
            OrthographicCamera {
                id: overlayOrtho
                z: root.dist
                clipNear: -root.camFar
                clipFar: root.camFar
                horizontalMagnification: view3d.height > 0 ? view3d.height / (0.828 * root.dist) : 1
                verticalMagnification: horizontalMagnification
            }
        }
        Repeater3D {
            model: ["geomPreview", "geomDragGhostFill", "geomDragGhost", "geomAlignPreviewFill", "geomAlignPreview", "geomNumberingPreview"]
            delegate: Model {
                required property string modelData
                visible: !root.captureMode && !root.cameraEditMode && overlayGeometry.hasData
                geometry: SceneGeometry3D { id: overlayGeometry; objectName: modelData }
                materials: [ chromeMat ]
            }
        }
    }

    // ---- The transform gizmo in a normalised rig (distance 600)
    View3D {
        id: gizmoPickView
        anchors.fill: parent
        visible: !root.captureMode && viewport !== null && viewport.gizmoVisible
        camera: root.ortho ? gizmoOrtho : gizmoPersp
        environment: SceneEnvironment {
            backgroundMode: SceneEnvironment.Transparent
            clearColor: Qt.rgba(0, 0, 0, 0)
            antialiasingMode: SceneEnvironment.MSAA
            antialiasingQuality: SceneEnvironment.High
            tonemapMode: SceneEnvironment.TonemapModeNone
        }
        readonly property real normDist: 600
        Node {
            eulerRotation: Qt.vector3d(root.pitch, root.yaw, 0)
            PerspectiveCamera {
                id: gizmoPersp
                z: gizmoPickView.normDist
                fieldOfView: 45
                clipNear: 0.6
                clipFar: 30000
            }
            OrthographicCamera {
                id: gizmoOrtho
                z: gizmoPickView.normDist
                clipNear: -30000
                clipFar: 30000
                horizontalMagnification: view3d.height > 0 ? view3d.height / (0.828 * gizmoPickView.normDist) : 1
                verticalMagnification: horizontalMagnification
            }
        }
        TransformGizmo {
            id: gizmo
            readonly property real k: gizmoPickView.normDist / Math.max(root.dist, 1e-9)
            position: viewport ? Qt.vector3d((viewport.gizmoCenter.x - root.target.x) * k,
                                             (viewport.gizmoCenter.y - root.target.y) * k,
                                             (viewport.gizmoCenter.z - root.target.z) * k) : Qt.vector3d(0, 0, 0)
            unitScale: {
                var h = Math.max(view3d.height, 1)
                if (root.ortho)
                    return 0.828 * gizmoPickView.normDist / h
                var cam = rigRotateLocal(Qt.vector3d(0, 0, gizmoPickView.normDist))
                var d = cam.minus(position).length()
                return Math.max(0.828 * Math.max(d, 1e-3) / h, 1e-9)
            }
            function rigRotateLocal(v) { return root.rigRotate(root.yaw, root.pitch, v) }
        }
    }

    // ---- Pointer gestures
    MouseArea {
        id: navArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton
        hoverEnabled: true
        cursorShape: root.flying ? Qt.BlankCursor : Qt.ArrowCursor

        property string dragMode: ""
        property real lastX: 0
        property real lastY: 0
        property real mqX0: 0
        property real mqY0: 0
        property bool moved: false
        property int dragActivatePx: viewport ? viewport.dragThresholdPx() : 5
        property bool movePressHit: false
        property vector3d movePressScenePos: Qt.vector3d(0, 0, 0)
        property vector3d movePressRayO: Qt.vector3d(0, 0, 0)
        property vector3d movePressRayD: Qt.vector3d(0, 0, 0)
        property string movePressMeshId: ""
        property bool moveStarted: false
        property real rmbPressMs: 0
        property int rmbClickMs: 250
        property var orbitPivot: null
        property real orbitAnchorGX: 0
        property real orbitAnchorGY: 0
        property bool orbitPinned: false
        property real warpGuardX: -1
        property real warpGuardY: -1
        property bool midReleasePending: false
        property int midReleaseGraceMs: 250

        function rayAtD(x, y) {
            var w = Math.max(view3d.width, 1), h = Math.max(view3d.height, 1)
            var e = root.basis()
            var c = root.target.plus(e.b.times(root.dist))
            if (root.ortho) {
                var k = 0.828 * root.dist / h
                var u1 = (x - w / 2) * k, v1 = (h / 2 - y) * k
                return { o: c.plus(e.r.times(u1)).plus(e.u.times(v1)), d: e.b.times(-1) }
            }
            var t = Math.tan(22.5 * Math.PI / 180)
            var nx = (2 * x / w - 1) * t * (w / h), ny = (1 - 2 * y / h) * t
            return { o: c, d: e.r.times(nx).plus(e.u.times(ny)).minus(e.b) }
        }
        function rayAt(x, y) { return rayAtD(x, y) }
        function meshObjectIdFor(obj) {
            var node = obj
            for (var i = 0; node && i < 64; ++i) {
                if (node.objectId !== undefined && node.objectId !== "")
                    return node.objectId
                node = node.parent
            }
            return ""
        }
        function orbitPivotAt(x, y) {
            var p = view3d.pick(x, y)
            if (p.objectHit)
                return p.scenePosition
            var ray = rayAt(x, y)
            var fb = viewport ? viewport.orbitPivotFallback(ray.o, ray.d) : undefined
            if (fb !== undefined && fb !== null)
                return fb
            if (Math.abs(ray.d.y) < 1e-9)
                return null
            var t = -ray.o.y / ray.d.y
            if (t < 0)
                return null
            return ray.o.plus(ray.d.times(t))
        }
        function zoomAnchor(x, y) {
            var ray = rayAt(x, y)
            var dd = ray.d.dotProduct(ray.d)
            if (root.ortho) {
                if (dd < 1e-12)
                    return null
                var t0 = root.target.minus(ray.o).dotProduct(ray.d) / dd
                return t0 < 0 ? null : ray.o.plus(ray.d.times(t0))
            }
            var p = view3d.pick(x, y)
            if (p.objectHit)
                return p.scenePosition
            var radii = [14, 28, 56, 112, 224]
            for (var i = 0; i < radii.length; ++i) {
                for (var a = 0; a < 8; ++a) {
                    var ang = a * Math.PI / 4
                    var q = view3d.pick(x + radii[i] * Math.cos(ang), y + radii[i] * Math.sin(ang))
                    if (q.objectHit) {
                        var s = q.scenePosition.minus(ray.o).dotProduct(ray.d) / dd
                        return ray.o.plus(ray.d.times(s))
                    }
                }
            }
            if (Math.abs(ray.d.y) < 1e-6)
                return null
            var t = (root.target.y - ray.o.y) / ray.d.y
            return t < 0 ? null : ray.o.plus(ray.d.times(t))
        }
        function endMidDrag() {
            midReleaseGrace.stop()
            midReleasePending = false
            endOrbitPin()
            orbitPivot = null
            dragMode = ""
        }
        function endOrbitPin() {
            root.orbitIndicatorOn = false
            if (orbitPinned) {
                orbitPinned = false
                warpGuardX = -1
                warpGuardY = -1
                if (viewport)
                    viewport.setCursorHidden(false)
            }
        }

        Timer {
            id: midReleaseGrace
            interval: navArea.midReleaseGraceMs
            onTriggered: {
                if (viewport && viewport.middleButtonPhysicallyDown()) {
                    restart()
                    return
                }
                navArea.endMidDrag()
            }
        }

        onWheel: function(wheel) {
            if (!viewport)
                return
            var steps = wheel.angleDelta.y / 120
            if (root.flying) {
                viewport.adjustFlySpeed(steps)
                return
            }
            if (viewport.toolWheel(wheel.angleDelta.y, wheel.angleDelta.x, wheel.modifiers))
                return
            root.noteUserCameraGesture()
            var newDist = Math.min(Math.max(root.dist * Math.pow(0.85, steps), root.k_minDist), root.k_maxDist)
            var f = newDist / root.dist
            var p = zoomAnchor(wheel.x, wheel.y)
            var newTarget = p !== null ? p.plus(root.target.minus(p).times(f)) : root.target
            root.dist = newDist
            root.target = newTarget
        }

        onPressed: function(mouse) {
            if (!viewport)
                return
            if (midReleasePending && mouse.button !== Qt.MiddleButton)
                endMidDrag()
            lastX = mouse.x
            lastY = mouse.y
            mqX0 = mouse.x
            mqY0 = mouse.y
            moved = false
            if (mouse.button === Qt.MiddleButton) {
                if (midReleasePending) {
                    midReleaseGrace.stop()
                    midReleasePending = false
                    return
                }
                if (viewport.navMatchesPan(mouse.button, mouse.modifiers)) {
                    orbitPivot = null
                    dragMode = "pan"
                } else {
                    var pv = orbitPivotAt(mouse.x, mouse.y)
                    if (pv !== null)
                        pv = viewport.clampOrbitPivot(pv)
                    orbitPivot = pv
                    dragMode = "orbit"
                    if (pv !== null) {
                        root.orbitPivotPos = pv
                        root.orbitIndicatorOn = true
                    }
                }
                return
            }
            if (root.cameraEditMode)
                return
            if (viewport.navMatchesFly(mouse.button, mouse.modifiers)) {
                if (dragMode === "") {
                    rmbPressMs = Date.now()
                    dragMode = "fly"
                    root.flying = true
                    viewport.setFlyActive(true, root.dist)
                }
                return
            }
            if (dragMode === "fly")
                return
            if (mouse.button !== Qt.LeftButton)
                return
            var ray = rayAtD(mouse.x, mouse.y)
            if (viewport.gizmoVisible) {
                var g = gizmoPickView.pick(mouse.x, mouse.y)
                var name = g.objectHit ? g.objectHit.objectName : ""
                if (name.indexOf("gizmo:") === 0) {
                    viewport.gizmoPress(name, ray.o.x, ray.o.y, ray.o.z, ray.d.x, ray.d.y, ray.d.z, mouse.modifiers, mouse.x, mouse.y)
                    dragMode = "gizmo"
                    return
                }
            }
            if (viewport.faceToolActive) {
                var fp = view3d.pick(mouse.x, mouse.y)
                if (fp.objectHit !== null) {
                    viewport.facePress(fp.scenePosition, fp.sceneNormal, ray.o, ray.d, root.wpp, mouse.modifiers,
                                       mouse.x, mouse.y)
                    dragMode = "face"
                    return
                }
            }
            if (viewport.reshapeActive && !viewport.selectHasModifier(mouse.modifiers)) {
                var rg = reshapeLayer.childAt(mouse.x, mouse.y)
                if (rg && rg.objectName.indexOf("reshape:") === 0) {
                    viewport.reshapePress(rg.objectName, ray.o.x, ray.o.y, ray.o.z, ray.d.x, ray.d.y, ray.d.z, mouse.x, mouse.y)
                    dragMode = "reshape"
                    return
                }
            }
            if (viewport.originToolActive) {
                var op = view3d.pick(mouse.x, mouse.y)
                viewport.originPick(op.objectHit !== null, op.scenePosition, ray.o, ray.d, root.wpp,
                                    op.objectHit ? meshObjectIdFor(op.objectHit) : "")
                dragMode = "origin"
                return
            }
            if (viewport.drawToolActive) {
                var dp = view3d.pick(mouse.x, mouse.y)
                viewport.drawPress(dp.objectHit !== null, dp.scenePosition, dp.sceneNormal, ray.o, ray.d,
                                   mouse.modifiers, root.wpp, mouse.x, mouse.y)
                dragMode = "draw"
                return
            }
            if (viewport.transformToolActive && !viewport.selectHasModifier(mouse.modifiers)) {
                var p = view3d.pick(mouse.x, mouse.y)
                var meshId = p.objectHit ? meshObjectIdFor(p.objectHit) : ""
                movePressHit = p.objectHit !== null
                movePressScenePos = p.scenePosition
                movePressRayO = ray.o
                movePressRayD = ray.d
                movePressMeshId = meshId
                moveStarted = false
                dragMode = "move"
                return
            }
            dragMode = "marquee"
            root.marqueeOn = false
        }

        onPositionChanged: function(mouse) {
            if (!viewport)
                return
            if (midReleasePending && (mouse.buttons & Qt.MiddleButton)) {
                midReleaseGrace.stop()
                midReleasePending = false
            }
            var dx = mouse.x - lastX
            var dy = mouse.y - lastY
            if (!moved && Math.hypot(mouse.x - mqX0, mouse.y - mqY0) >= dragActivatePx)
                moved = true
            lastX = mouse.x
            lastY = mouse.y
            var ray
            if (dragMode === "draw") {
                ray = rayAtD(mouse.x, mouse.y)
                var dp = view3d.pick(mouse.x, mouse.y)
                viewport.drawMove(dp.objectHit !== null, dp.scenePosition, dp.sceneNormal, ray.o, ray.d,
                                  mouse.buttons, mouse.modifiers, root.wpp, mouse.x, mouse.y)
            } else if (dragMode === "face") {
                ray = rayAtD(mouse.x, mouse.y)
                viewport.faceDrag(ray.o, ray.d, root.wpp, mouse.x, mouse.y)
            } else if (dragMode === "reshape") {
                ray = rayAtD(mouse.x, mouse.y)
                viewport.reshapeDrag(ray.o.x, ray.o.y, ray.o.z, ray.d.x, ray.d.y, ray.d.z, root.wpp, mouse.x, mouse.y)
            } else if (dragMode === "gizmo") {
                ray = rayAtD(mouse.x, mouse.y)
                viewport.gizmoDrag(ray.o.x, ray.o.y, ray.o.z, ray.d.x, ray.d.y, ray.d.z, root.wpp, mouse.x, mouse.y)
            } else if (dragMode === "move") {
                if (moved && !moveStarted) {
                    var centre = rayAtD(view3d.width / 2, view3d.height / 2)
                    if (viewport.movePress(movePressHit, movePressScenePos, movePressRayO, movePressRayD, root.wpp,
                                           centre.d, mouse.modifiers, movePressMeshId, mouse.x, mouse.y)) {
                        moveStarted = true
                    } else {
                        dragMode = "marquee"
                    }
                }
                if (moveStarted) {
                    ray = rayAtD(mouse.x, mouse.y)
                    viewport.moveDrag(ray.o.x, ray.o.y, ray.o.z, ray.d.x, ray.d.y, ray.d.z, root.wpp, mouse.x, mouse.y)
                }
                if (dragMode === "marquee") {
                    root.marqueeOn = true
                    root.marqueeCrossing = mouse.x < mqX0
                    root.marqueeX = Math.min(mqX0, mouse.x)
                    root.marqueeY = Math.min(mqY0, mouse.y)
                    root.marqueeW = Math.abs(mouse.x - mqX0)
                    root.marqueeH = Math.abs(mouse.y - mqY0)
                }
            } else if (dragMode === "marquee") {
                root.marqueeOn = moved
                root.marqueeCrossing = mouse.x < mqX0
                root.marqueeX = Math.min(mqX0, mouse.x)
                root.marqueeY = Math.min(mqY0, mouse.y)
                root.marqueeW = Math.abs(mouse.x - mqX0)
                root.marqueeH = Math.abs(mouse.y - mqY0)
            } else if (dragMode === "orbit") {
                if (!midReleasePending) {
                    var ny = (root.yaw - dx * 0.4) % 360
                    var np = Math.min(Math.max(root.pitch - dy * 0.4, -89.99), 89.99)
                    root.orbitTo(orbitPivot, ny, np)
                }
            } else if (dragMode === "pan") {
                if (!midReleasePending)
                    root.panBy(dx, dy)
            } else if (dragMode === "fly") {
                var camPos = root.target.plus(root.rigRotate(root.yaw, root.pitch, Qt.vector3d(0, 0, root.dist)))
                root.orbitTo(camPos, (root.yaw - dx * 0.25) % 360, Math.min(Math.max(root.pitch - dy * 0.25, -89.99), 89.99))
            } else if (dragMode === "" && mouse.buttons === 0) {
                if (viewport.reshapeActive) {
                    var grip = reshapeLayer.childAt(mouse.x, mouse.y)
                    viewport.reshapeHover(grip ? grip.objectName : "")
                }
                root.feedToolHoverView(mouse.x, mouse.y, mouse.modifiers)
                viewport.publishInputHints()
            }
        }

        onReleased: function(mouse) {
            if (!viewport)
                return
            var ray, p
            if (dragMode === "fly") {
                if (mouse.button === Qt.RightButton) {
                    dragMode = ""
                    root.flying = false
                    viewport.setFlyActive(false, 0)
                    if (Date.now() - rmbPressMs <= rmbClickMs && !moved)
                        viewport.showContextMenu()
                }
                return
            }
            if (mouse.button === Qt.MiddleButton) {
                if (dragMode === "orbit" || dragMode === "pan") {
                    midReleasePending = true
                    midReleaseGrace.restart()
                } else {
                    endMidDrag()
                }
                return
            }
            if (dragMode === "draw") {
                ray = rayAtD(mouse.x, mouse.y)
                p = view3d.pick(mouse.x, mouse.y)
                viewport.drawRelease(p.objectHit !== null, p.scenePosition, ray.o, ray.d, mouse.modifiers, root.wpp,
                                     mouse.x, mouse.y)
            } else if (dragMode === "face") {
                viewport.faceRelease()
            } else if (dragMode === "reshape") {
                viewport.reshapeRelease()
            } else if (dragMode === "gizmo") {
                viewport.gizmoRelease()
            } else if (dragMode === "move") {
                if (moveStarted) {
                    viewport.gizmoRelease()
                } else {
                    ray = rayAt(mouse.x, mouse.y)
                    p = view3d.pick(mouse.x, mouse.y)
                    viewport.pickSelect(p.objectHit !== null, p.scenePosition, ray.o, ray.d, root.wpp, mouse.modifiers,
                                        p.objectHit ? meshObjectIdFor(p.objectHit) : "")
                }
            } else if (dragMode === "marquee") {
                root.marqueeOn = false
                if (moved) {
                    var x0 = root.marqueeX, y0 = root.marqueeY, x1 = x0 + root.marqueeW, y1 = y0 + root.marqueeH
                    var r0 = rayAt(x0, y0), r1 = rayAt(x1, y0), r2 = rayAt(x1, y1), r3 = rayAt(x0, y1)
                    viewport.marqueeSelect(r0.o, r0.d, r1.o, r1.d, r2.o, r2.d, r3.o, r3.d, mouse.x < mqX0, mouse.modifiers)
                } else {
                    ray = rayAt(mouse.x, mouse.y)
                    p = view3d.pick(mouse.x, mouse.y)
                    viewport.pickSelect(p.objectHit !== null, p.scenePosition, ray.o, ray.d, root.wpp, mouse.modifiers,
                                        p.objectHit ? meshObjectIdFor(p.objectHit) : "")
                }
            }
            dragMode = ""
        }

        onCanceled: {
            if (!viewport)
                return
            if (dragMode === "fly") {
                root.flying = false
                viewport.setFlyActive(false, 0)
            } else if (dragMode === "move" && moveStarted) {
                viewport.gizmoCancel()
            } else if (dragMode === "gizmo") {
                viewport.gizmoCancel()
            } else if (dragMode === "face") {
                viewport.faceCancel()
            } else if (dragMode === "reshape") {
                viewport.reshapeCancel()
            }
            if (dragMode === "orbit" || dragMode === "pan") {
                midReleasePending = true
                midReleaseGrace.restart()
                return
            }
            dragMode = ""
        }

        onDoubleClicked: function(mouse) {
            if (!viewport || mouse.button !== Qt.LeftButton || root.cameraEditMode || root.flying)
                return
            if (dragMode === "gizmo") {
                viewport.gizmoRelease()
                dragMode = ""
                return
            }
            var ray = rayAt(mouse.x, mouse.y)
            if (viewport.reshapeActive) {
                var eg = reshapeLayer.childAt(mouse.x, mouse.y)
                if (eg && eg.objectName.indexOf("reshape:e:") === 0) {
                    var rd = rayAtD(mouse.x, mouse.y)
                    viewport.reshapeInsert(eg.objectName, rd.o.x, rd.o.y, rd.o.z, rd.d.x, rd.d.y, rd.d.z)
                    return
                }
            }
            if (viewport.drawToolActive) {
                viewport.drawDoubleClick(ray.o, ray.d, mouse.modifiers, root.wpp, mouse.x, mouse.y)
                return
            }
            if (viewport.faceToolActive) {
                if (dragMode === "face") {
                    viewport.faceRelease()
                    dragMode = ""
                }
                viewport.faceDoubleClick()
                return
            }
            var p = view3d.pick(mouse.x, mouse.y)
            if (!viewport.objectDoubleClick(p.objectHit !== null, p.scenePosition, ray.o, ray.d, root.wpp,
                                            p.objectHit ? meshObjectIdFor(p.objectHit) : ""))
                viewport.textDoubleClick(p.objectHit !== null, p.scenePosition)
        }

        onEntered: if (viewport) viewport.publishInputHints()
        onExited: root.endToolHoverChrome()
    }

    // Library items dragged over the view: symbols, fixtures and stored
    // models show a ghost and are placed where the pointer meets the scene or
    // the ground; items of other library sources go to the library panel.
    DropArea {
        id: dropArea
        objectName: "libraryDropArea"
        anchors.fill: parent
        keys: ["application/x-vorn-symbol-id", "application/x-vorn-library-place"]
        enabled: !root.cameraEditMode
        function place(drag) {
            return drag.formats.indexOf("application/x-vorn-library-place") >= 0
                ? drag.getDataAsString("application/x-vorn-library-place") : ""
        }
        function preview(drag) {
            if (!viewport || place(drag) !== "")
                return
            var ray = navArea.rayAtD(drag.x, drag.y)
            var p = view3d.pick(drag.x, drag.y)
            viewport.dragPlacePreview(p.objectHit !== null, p.scenePosition, ray.o, ray.d,
                                      drag.getDataAsString("application/x-vorn-symbol-id"))
        }
        onEntered: function(drag) { preview(drag) }
        onPositionChanged: function(drag) { preview(drag) }
        onExited: if (viewport) viewport.dragPlaceEnd()
        onDropped: function(drop) {
            if (!viewport)
                return
            var ray = navArea.rayAtD(drop.x, drop.y)
            var p = view3d.pick(drop.x, drop.y)
            var payload = place(drop)
            if (payload !== "")
                viewport.dragPlaceLibraryItem(p.objectHit !== null, p.scenePosition, ray.o, ray.d, payload)
            else
                viewport.dragPlaceCommit(p.objectHit !== null, p.scenePosition, ray.o, ray.d,
                                         drop.formats.indexOf("application/x-vorn-symbol-id") >= 0
                                         ? drop.getDataAsString("application/x-vorn-symbol-id") : "")
            drop.accept()
        }
    }

    // ---- Rubber band
    Rectangle {
        visible: root.marqueeOn && !root.cameraEditMode
        x: root.marqueeX
        y: root.marqueeY
        width: root.marqueeW
        height: root.marqueeH
        color: root.marqueeCrossing ? "#2246c85a" : "#224682ff"
        border.width: 1
        border.color: root.marqueeCrossing ? "#46c85a" : "#4682ff"
    }

    // ---- Orbit pivot marker
    Canvas {
        id: orbitPivotOverlay
        anchors.fill: parent
        visible: root.orbitIndicatorOn
        onVisibleChanged: requestPaint()
        property var cameraState: [root.yaw, root.pitch, root.dist, root.target, root.ortho, root.orbitPivotPos]
        onCameraStateChanged: if (root.orbitIndicatorOn) requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            if (!viewport || !root.orbitIndicatorOn)
                return
            var p0 = view3d.mapFrom3DScene(root.orbitPivotPos)
            if (p0.z <= 0)
                return
            var step = root.wpp * 20
            var axes = [[Qt.vector3d(step, 0, 0), root.brandAxisX], [Qt.vector3d(0, step, 0), root.brandAxisZ],
                        [Qt.vector3d(0, 0, step), root.brandAxisY]]
            ctx.lineWidth = 1.6
            ctx.lineCap = "round"
            for (var i = 0; i < axes.length; ++i) {
                var q = view3d.mapFrom3DScene(root.orbitPivotPos.plus(axes[i][0]))
                var dx = q.x - p0.x, dy = q.y - p0.y
                var l = Math.hypot(dx, dy)
                if (l < 1e-3)
                    continue
                dx /= l
                dy /= l
                ctx.strokeStyle = axes[i][1]
                ctx.beginPath()
                ctx.moveTo(p0.x - dx * 12, p0.y - dy * 12)
                ctx.lineTo(p0.x + dx * 12, p0.y + dy * 12)
                ctx.stroke()
            }
        }
    }

    // ---- Navigation cluster, scale bar, readout and banners
    NavCube {
        id: navCluster
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 22
        z: 800
        visible: !root.captureMode
        scene: root
    }

    Item {
        id: scaleBar
        objectName: "scaleBar"
        visible: !root.captureMode
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 14
        width: barWidth
        height: 24
        readonly property real metres: Math.max(root.wpp * 120 * 0.0001, 1e-6)
        readonly property real niceLength: {
            var p = Math.pow(10, Math.floor(Math.log(metres) / Math.LN10))
            var f = metres / p
            return f >= 5 ? 5 * p : (f >= 2 ? 2 * p : p)
        }
        readonly property real barWidth: Math.max(1, niceLength / (root.wpp * 0.0001))
        readonly property string label: niceLength >= 1 ? (niceLength < 10 ? niceLength.toFixed(1) : niceLength.toFixed(0)) + " m"
                                                        : (niceLength * 1000).toFixed(0) + " mm"
        // In the HUD's ink, with a halo of the background's colour that keeps
        // the label clear where it crosses the model.
        Text {
            objectName: "scaleBarLabel"
            text: scaleBar.label
            color: root.hudInk
            font.pixelSize: 10
            style: Text.Outline
            styleColor: root.bgColor
            anchors.bottom: bar.top
            anchors.bottomMargin: 3
        }
        Rectangle { id: bar; anchors.bottom: parent.bottom; width: scaleBar.barWidth; height: 3; color: root.hudInk }
        Rectangle { anchors.bottom: parent.bottom; width: 1; height: 9; color: root.hudInk }
        Rectangle { anchors.bottom: parent.bottom; x: scaleBar.barWidth - 1; width: 1; height: 9; color: root.hudInk }
    }

    // ---- Reshape grips: camera-facing squares (diamonds for edges and
    // heights) of constant size over the scene, named by their grip ids.
    Item {
        id: reshapeLayer
        objectName: "reshapeLayer"
        anchors.fill: parent
        visible: viewport ? (viewport.reshapeActive && !root.captureMode && !root.cameraEditMode) : false
        Repeater {
            model: viewport ? viewport.reshapeHandles : []
            delegate: Rectangle {
                required property var modelData
                readonly property vector3d spot: {
                    // Follows the camera.
                    var follow = [root.yaw, root.pitch, root.dist, root.target, root.ortho, view3d.width, view3d.height]
                    return view3d.mapFrom3DScene(Qt.vector3d(modelData.x, modelData.y, modelData.z))
                }
                objectName: modelData.id
                width: 11
                height: 11
                x: spot.x - width / 2
                y: spot.y - height / 2
                rotation: modelData.kind === 1 ? 45 : 0
                color: viewport && viewport.reshapeActiveHandle === modelData.id ? "#9ecbff" : "#4682ff"
                border.color: "#ffffff"
                border.width: 1
            }
        }
    }

    Rectangle {
        id: readoutBox
        visible: viewport ? (viewport.readoutText !== "" && !root.captureMode && !root.cameraEditMode) : false
        x: viewport ? viewport.readoutPos.x + 18 : 0
        y: viewport ? viewport.readoutPos.y + 18 : 0
        z: 900
        width: readoutLabel.implicitWidth + 10
        height: readoutLabel.implicitHeight + 4
        radius: 3
        color: Qt.rgba(20 / 255, 20 / 255, 20 / 255, 210 / 255)
        border.color: Qt.rgba(1, 170 / 255, 0, 200 / 255)
        Text {
            id: readoutLabel
            anchors.centerIn: parent
            text: viewport ? viewport.readoutText : ""
            color: "white"
            font.pixelSize: viewport && viewport.readoutEmphasis ? 22 : 11
        }
    }

    Rectangle {
        id: cameraEditBanner
        visible: root.cameraEditMode && !root.captureMode
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 12
        z: 950
        width: bannerRow.implicitWidth + 20
        height: bannerRow.implicitHeight + 10
        radius: 6
        color: Qt.rgba(40 / 255, 40 / 255, 40 / 255, 230 / 255)
        border.color: Qt.rgba(1, 1, 1, 50 / 255)
        Row {
            id: bannerRow
            anchors.centerIn: parent
            spacing: 10
            Text { text: qsTr("Editing Viewport Camera"); color: "#eeeeee"; anchors.verticalCenter: parent.verticalCenter }
            Rectangle {
                width: doneText.implicitWidth + 16
                height: doneText.implicitHeight + 6
                radius: 4
                color: Qt.rgba(1, 1, 1, doneArea.containsMouse ? 40 / 255 : 20 / 255)
                border.color: Qt.rgba(1, 1, 1, 50 / 255)
                Text { id: doneText; anchors.centerIn: parent; text: qsTr("Done"); color: "#eeeeee" }
                MouseArea {
                    id: doneArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (viewport) viewport.requestCameraEditDone()
                }
            }
        }
    }

    Rectangle {
        id: editBanner
        visible: viewport ? (viewport.containerEditActive && !root.captureMode) : false
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 12
        z: 950
        width: editRow.implicitWidth + 20
        height: editRow.implicitHeight + 10
        radius: 6
        color: Qt.rgba(40 / 255, 40 / 255, 40 / 255, 220 / 255)
        border.color: Qt.rgba(1, 1, 1, 40 / 255)
        Row {
            id: editRow
            anchors.centerIn: parent
            spacing: 10
            Text { text: viewport ? viewport.containerEditBreadcrumb : ""; color: "#eeeeee"; anchors.verticalCenter: parent.verticalCenter }
            Rectangle {
                width: editDone.implicitWidth + 16
                height: editDone.implicitHeight + 6
                radius: 4
                color: Qt.rgba(1, 1, 1, 20 / 255)
                border.color: Qt.rgba(1, 1, 1, 50 / 255)
                Text { id: editDone; anchors.centerIn: parent; text: qsTr("Done"); color: "#eeeeee" }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (viewport) viewport.exitContainerEdit()
                }
            }
        }
    }

    OriginToolPanel {
        host: viewport
        visible: viewport ? (viewport.originToolActive && !root.captureMode && !root.cameraEditMode) : false
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 12
        z: 950
    }
}
