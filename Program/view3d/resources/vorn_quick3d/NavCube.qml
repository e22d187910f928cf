import QtQuick
import QtQuick3D
import Vorn.Viewport3D 1.0

// The navigation cluster of the 3D view: the "2D" and "Reset" pills, the
// row revealed on approach (views and lighting popovers) and the navigation
// cube, whose 26 facets snap the camera to standard, edge and corner views.
Row {
    id: cluster
    property var scene
    spacing: 10
    layoutDirection: Qt.LeftToRight

    readonly property color navAccent: "#3b82c4"
    readonly property bool lightBg: scene ? scene.lightBg : false
    readonly property color navInk: scene ? scene.hudInk : Qt.rgba(226 / 255, 232 / 255, 240 / 255, 1)
    readonly property real navInkGain: lightBg ? 1.5 : 1.0
    property string cubeHover: ""
    property string navMenu: ""
    property bool navRevealHeld: false
    readonly property bool navPointerNear: clusterHover.hovered || cubeArea.containsMouse
    readonly property bool revealed: navPointerNear || navRevealHeld || navMenu !== ""

    onNavPointerNearChanged: {
        if (navPointerNear) {
            revealGrace.stop()
            navRevealHeld = true
        } else {
            revealGrace.restart()
        }
    }
    Timer {
        id: revealGrace
        interval: 260
        onTriggered: {
            cluster.navRevealHeld = false
            cluster.navMenu = ""
        }
    }
    HoverHandler {
        id: clusterHover
        onPointChanged: if (hovered && cluster.scene) {
            var p = cluster.mapToItem(cluster.scene, point.position.x, point.position.y)
            cluster.scene.feedToolHoverView(p.x, p.y, 0)
        }
    }

    component NavTextPill: Rectangle {
        id: pill
        property string label: ""
        property bool active: false
        property bool bold: true
        signal activated()
        width: pillText.implicitWidth + 22
        height: 26
        radius: 13
        color: Qt.rgba(30 / 255, 32 / 255, 34 / 255, 0.78)
        border.width: 1
        border.color: pillArea.containsMouse || active ? cluster.navAccent : Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.16)
        Text {
            id: pillText
            anchors.centerIn: parent
            text: pill.label
            font.pixelSize: 11
            font.bold: pill.bold
            color: pillArea.containsMouse || pill.active ? "#e8eaed" : "#c9cdd2"
        }
        MouseArea {
            id: pillArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: pill.activated()
        }
    }

    component NavToggle: Rectangle {
        id: toggle
        property bool on: false
        signal toggled()
        width: 28
        height: 16
        radius: 8
        color: on ? cluster.navAccent : Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.18)
        Behavior on color { ColorAnimation { duration: 120 } }
        Rectangle {
            width: 12
            height: 12
            radius: 6
            y: 2
            x: toggle.on ? 14 : 2
            color: "#e8eaed"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
        MouseArea { anchors.fill: parent; onClicked: toggle.toggled() }
    }

    Column {
        id: navPillStack
        spacing: 4
        Row {
            anchors.right: parent.right
            spacing: 4
            NavTextPill { label: "2D"; onActivated: if (viewport) viewport.requestExitTo2D() }
            NavTextPill { label: "Reset"; onActivated: if (cluster.scene) cluster.scene.frameScene() }
        }
        Row {
            id: navRevealRow
            anchors.right: parent.right
            spacing: 4
            opacity: cluster.revealed ? 1 : 0
            enabled: cluster.revealed
            Behavior on opacity { NumberAnimation { duration: 180 } }
            NavTextPill {
                label: "Views \u25be"
                bold: false
                active: cluster.navMenu === "views"
                onActivated: cluster.navMenu = cluster.navMenu === "views" ? "" : "views"
            }
            NavTextPill {
                label: "\u2600 \u25cf \u25a0"
                bold: false
                active: cluster.navMenu === "light"
                onActivated: cluster.navMenu = cluster.navMenu === "light" ? "" : "light"
            }
        }
        Rectangle {
            id: viewsPopover
            visible: cluster.navMenu === "views"
            anchors.right: parent.right
            width: 136
            height: viewsColumn.implicitHeight + 10
            radius: 8
            color: Qt.rgba(26 / 255, 27 / 255, 29 / 255, 0.94)
            border.color: Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.16)
            MouseArea { anchors.fill: parent }
            Column {
                id: viewsColumn
                x: 5
                y: 5
                width: parent.width - 10
                spacing: 2
                Text { text: "STANDARD VIEWS"; color: "#5c6064"; font.pixelSize: 9; font.bold: true; font.letterSpacing: 1.1 }
                Repeater {
                    model: [
                        { t: "Top", p: -89.99, y: 0, k: "Num7" },
                        { t: "Front", p: 0, y: 0, k: "Num1" },
                        { t: "Right", p: 0, y: 90, k: "Num3" },
                        { t: "Back", p: 0, y: 180, k: "Ctrl+1" },
                        { t: "Left", p: 0, y: -90, k: "Ctrl+3" },
                        { t: "Bottom", p: 89.99, y: 0, k: "Ctrl+7" },
                        { t: "Iso", p: -35.264, y: 45, k: "" }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        readonly property bool current: cluster.scene
                            && Math.abs(cluster.scene.pitch - modelData.p) < 1.5
                            && Math.abs((((cluster.scene.yaw - modelData.y) % 360) + 540) % 360 - 180) < 1.5
                        width: viewsColumn.width
                        height: 22
                        radius: 4
                        color: rowArea.containsMouse ? Qt.rgba(59 / 255, 130 / 255, 196 / 255, 0.28)
                             : (current ? Qt.rgba(59 / 255, 130 / 255, 196 / 255, 0.22) : "transparent")
                        Text { x: 7; anchors.verticalCenter: parent.verticalCenter; text: modelData.t; font.pixelSize: 11
                               color: rowArea.containsMouse || parent.current ? "#e8eaed" : "#c9cdd2" }
                        Text { anchors.right: parent.right; anchors.rightMargin: 7; anchors.verticalCenter: parent.verticalCenter
                               text: modelData.k; font.pixelSize: 10; color: "#5c6064" }
                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: {
                                if (cluster.scene)
                                    cluster.scene.setView(modelData.p, modelData.y)
                                cluster.navMenu = ""
                            }
                        }
                    }
                }
                Rectangle { width: viewsColumn.width; height: 1; color: Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.12) }
                Item {
                    width: viewsColumn.width
                    height: 14
                    Text { text: "PROJECTION"; color: "#5c6064"; font.pixelSize: 9; font.bold: true; font.letterSpacing: 1.1 }
                    Text { anchors.right: parent.right; text: "Num5"; color: "#5c6064"; font.pixelSize: 10 }
                }
                Row {
                    spacing: 1
                    Repeater {
                        model: [ { t: "Ortho", o: true, tilt: 0 }, { t: "Persp", o: false, tilt: 34 } ]
                        delegate: Rectangle {
                            required property var modelData
                            readonly property bool on: cluster.scene ? cluster.scene.ortho === modelData.o : false
                            width: (viewsColumn.width - 11) / 2
                            height: 42
                            radius: 5
                            color: on ? Qt.rgba(59 / 255, 130 / 255, 196 / 255, 0.28) : Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.04)
                            border.color: on ? cluster.navAccent : Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.12)
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 6
                                width: 16
                                height: 16
                                radius: 2
                                color: "transparent"
                                border.color: parent.on ? "#e8eaed" : "#8b9096"
                                transform: Rotation { axis { x: 1; y: 0; z: 0 } angle: modelData.tilt; origin.x: 8; origin.y: 8 }
                            }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom; anchors.bottomMargin: 4
                                   text: modelData.t; font.pixelSize: 10; font.bold: true; color: "#e8eaed" }
                            MouseArea { anchors.fill: parent; onClicked: if (cluster.scene) cluster.scene.ortho = modelData.o }
                        }
                    }
                }
            }
        }
        Rectangle {
            id: lightPopover
            visible: cluster.navMenu === "light"
            anchors.right: parent.right
            width: 186
            height: lightColumn.implicitHeight + 18
            radius: 8
            color: Qt.rgba(26 / 255, 27 / 255, 29 / 255, 0.94)
            border.color: Qt.rgba(232 / 255, 234 / 255, 237 / 255, 0.16)
            MouseArea { anchors.fill: parent }
            Column {
                id: lightColumn
                x: 9
                y: 9
                width: parent.width - 18
                spacing: 8
                Text { text: "LIGHTING"; color: "#5c6064"; font.pixelSize: 9; font.bold: true; font.letterSpacing: 1.1 }
                Repeater {
                    model: [ "Directional light", "Ambient light", "Ambient occlusion" ]
                    delegate: Item {
                        required property string modelData
                        required property int index
                        width: lightColumn.width
                        height: 16
                        Text { text: modelData; color: "#c9cdd2"; font.pixelSize: 11; anchors.verticalCenter: parent.verticalCenter }
                        NavToggle {
                            anchors.right: parent.right
                            on: viewport ? (index === 0 ? viewport.sunEnabled : (index === 1 ? viewport.ambientEnabled : viewport.aoEnabled)) : false
                            onToggled: {
                                if (!viewport)
                                    return
                                if (index === 0)
                                    viewport.setSunEnabled(!viewport.sunEnabled)
                                else if (index === 1)
                                    viewport.setAmbientEnabled(!viewport.ambientEnabled)
                                else
                                    viewport.setAoEnabled(!viewport.aoEnabled)
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        id: cubeWidget
        width: 80
        height: 80

        function camDir() {
            if (!cluster.scene)
                return Qt.vector3d(0, 0, 1)
            var p = cluster.scene.pitch * Math.PI / 180, y = cluster.scene.yaw * Math.PI / 180
            return Qt.vector3d(Math.cos(p) * Math.sin(y), -Math.sin(p), Math.cos(p) * Math.cos(y))
        }
        function facetDot(nx, ny, nz) {
            var d = camDir()
            return d.x * nx + d.y * ny + d.z * nz
        }
        function snapDir(x, y, z) {
            var yawDeg = Math.atan2(x, z) * 180 / Math.PI
            var pitchDeg = -Math.atan2(y, Math.sqrt(x * x + z * z)) * 180 / Math.PI
            if (cluster.scene)
                cluster.scene.setView(Math.min(Math.max(pitchDeg, -89.99), 89.99), yawDeg)
        }
        readonly property var facets: {
            var list = []
            var g = 100, h = 50, k = 0.22 * g, a = g - 2 * k, e = k * Math.SQRT2, th = e * Math.sqrt(3) / 2
            for (var x = -1; x <= 1; ++x) for (var y = -1; y <= 1; ++y) for (var z = -1; z <= 1; ++z) {
                var n = Math.abs(x) + Math.abs(y) + Math.abs(z)
                if (n === 0)
                    continue
                var s = Math.sqrt(n)
                var dist = n === 1 ? h : (n === 2 ? (2 * h - k) / Math.SQRT2 : (3 * h - 2 * k) / Math.sqrt(3))
                var w, hh
                if (n === 1) { w = a; hh = a }
                else if (n === 2) { if (y === 0) { w = e; hh = a } else { w = a; hh = e } }
                else { w = e; hh = th }
                list.push({ key: x + "," + y + "," + z, x: x, y: y, z: z, nx: x / s, ny: y / s, nz: z / s, dist: dist,
                            theta: Math.atan2(x, z) * 180 / Math.PI, phi: Math.asin(y / s) * 180 / Math.PI,
                            w: w, h: hh, tri: n === 3, apexUp: y > 0, kind: n === 1 ? 1.0 : (n === 2 ? 0.7 : 0.5) })
            }
            return list
        }

        View3D {
            id: cubeView
            anchors.fill: parent
            environment: SceneEnvironment {
                backgroundMode: SceneEnvironment.Transparent
                clearColor: Qt.rgba(0, 0, 0, 0)
                antialiasingMode: SceneEnvironment.MSAA
                antialiasingQuality: SceneEnvironment.High
                tonemapMode: SceneEnvironment.TonemapModeNone
            }
            camera: cubeCamera
            Node {
                eulerRotation: cluster.scene ? Qt.vector3d(cluster.scene.pitch, cluster.scene.yaw, 0) : Qt.vector3d(0, 0, 0)
                OrthographicCamera {
                    id: cubeCamera
                    z: 300
                    horizontalMagnification: cubeView.height > 0 ? cubeView.height / 150 : 1
                    verticalMagnification: horizontalMagnification
                }
            }
            Repeater3D {
                model: cubeWidget.facets
                delegate: Node {
                    id: facetNode
                    required property var modelData
                    readonly property real facing: cluster.scene ? cubeWidget.facetDot(modelData.nx, modelData.ny, modelData.nz) : 1
                    readonly property bool front: facing > 0.001
                    readonly property bool hovered: cluster.cubeHover === modelData.key
                    position: Qt.vector3d(modelData.nx * modelData.dist, modelData.ny * modelData.dist, modelData.nz * modelData.dist)
                    eulerRotation: Qt.vector3d(-modelData.phi, modelData.theta, 0)
                    Model {
                        objectName: "vcfacet:" + facetNode.modelData.key
                        pickable: facetNode.front
                        geometry: NavCubeFacetGeometry {
                            sizeU: facetNode.modelData.w
                            sizeV: facetNode.modelData.h
                            triangle: facetNode.modelData.tri
                            apexUp: facetNode.modelData.apexUp
                        }
                        materials: [ DefaultMaterial {
                            lighting: DefaultMaterial.NoLighting
                            cullMode: Material.NoCulling
                            blendMode: DefaultMaterial.SourceOver
                            diffuseColor: facetNode.hovered ? Qt.rgba(59 / 255, 130 / 255, 196 / 255, 0.55)
                                : Qt.rgba(cluster.navInk.r, cluster.navInk.g, cluster.navInk.b,
                                          Math.min(1, 0.09 * facetNode.modelData.kind * (facetNode.front ? 2.6 : 0.55) * cluster.navInkGain))
                        } ]
                    }
                    Model {
                        pickable: false
                        geometry: NavCubeFacetGeometry {
                            sizeU: facetNode.modelData.w
                            sizeV: facetNode.modelData.h
                            triangle: facetNode.modelData.tri
                            apexUp: facetNode.modelData.apexUp
                            lines: true
                        }
                        materials: [ DefaultMaterial {
                            lighting: DefaultMaterial.NoLighting
                            cullMode: Material.NoCulling
                            blendMode: DefaultMaterial.SourceOver
                            lineWidth: 1
                            diffuseColor: facetNode.hovered ? Qt.rgba(59 / 255, 130 / 255, 196 / 255, 0.95)
                                : Qt.rgba(cluster.navInk.r, cluster.navInk.g, cluster.navInk.b,
                                          Math.min(1, (facetNode.front ? 0.42 * facetNode.modelData.kind : 0.10) * cluster.navInkGain))
                        } ]
                    }
                }
            }
        }

        MouseArea {
            id: cubeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            property real pressX: 0
            property real pressY: 0
            property real yaw0: 0
            property real pitch0: 0
            property bool dragging: false
            function facetAt(x, y) {
                var hits = cubeView.pickAll(x, y)
                for (var i = 0; i < hits.length; ++i) {
                    var name = hits[i].objectHit ? hits[i].objectHit.objectName : ""
                    if (name.indexOf("vcfacet:") === 0)
                        return name.substring(8)
                }
                return ""
            }
            onPositionChanged: function(mouse) {
                if (!pressed) {
                    cluster.cubeHover = facetAt(mouse.x, mouse.y)
                    if (cluster.scene) {
                        var p = mapToItem(cluster.scene, mouse.x, mouse.y)
                        cluster.scene.feedToolHoverView(p.x, p.y, mouse.modifiers)
                    }
                    return
                }
                var dx = mouse.x - pressX, dy = mouse.y - pressY
                if (!dragging && Math.abs(dx) + Math.abs(dy) < 3)
                    return
                dragging = true
                cluster.cubeHover = ""
                if (cluster.scene)
                    cluster.scene.orbitTo(null, (yaw0 - dx * 1.2) % 360, Math.min(Math.max(pitch0 - dy * 1.0, -89.99), 89.99))
            }
            onPressed: function(mouse) {
                pressX = mouse.x
                pressY = mouse.y
                yaw0 = cluster.scene ? cluster.scene.yaw : 0
                pitch0 = cluster.scene ? cluster.scene.pitch : 0
                dragging = false
            }
            onReleased: function(mouse) {
                if (dragging) {
                    dragging = false
                    cluster.cubeHover = facetAt(mouse.x, mouse.y)
                    return
                }
                var key = facetAt(mouse.x, mouse.y)
                if (key === "")
                    return
                var parts = key.split(",")
                cubeWidget.snapDir(Number(parts[0]), Number(parts[1]), Number(parts[2]))
            }
            onExited: cluster.cubeHover = ""
        }
    }
}
