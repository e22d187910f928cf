import QtQuick

// The loading bar over the main window's status bar. While a document opens
// the GUI thread does not return to its event loop, so nothing here may need
// it: every motion is an animator (run on the render thread), and progress is
// one predicted glide per load phase, re-aimed only when the caption changes.
Item {
    id: root

    property color baseColor: "#1e1e1e"
    property color trackColor: "#22ffffff"
    property color fillColor: "#8c4caf50"
    property color edgeColor: "#f24caf50"
    property color textColor: "#ffffff"
    property string caption: ""
    // The fill stays hidden until a glide has placed it.
    property bool armed: false
    property bool finishing: false
    property real currentTo: 0
    readonly property real creepTo: 0.985
    readonly property int creepMs: 20000
    property real pendingFrom: -1
    property real pendingTo: 0
    property real pendingDuration: 0

    // Painted by a native window over the status bar: the scene's own opaque
    // base, nothing underneath shows through.
    Rectangle { anchors.fill: parent; color: root.baseColor }
    Rectangle { anchors.fill: parent; color: root.trackColor }

    Item {
        id: clipper
        objectName: "clipper"
        anchors.fill: parent
        clip: true

        // A full-width fill slid in from the left: x can be animated on the
        // render thread, width cannot.
        Rectangle {
            id: fill
            objectName: "fill"
            visible: root.armed
            width: clipper.width
            height: clipper.height
            x: -width
            color: root.fillColor

            Rectangle {
                anchors.right: parent.right
                width: 2
                height: parent.height
                color: root.edgeColor
            }
        }

        onWidthChanged: {
            if (width > 0 && root.pendingFrom >= 0) {
                var from = root.pendingFrom
                root.pendingFrom = -1
                root.glide(from, root.pendingTo, root.pendingDuration)
            }
        }
    }

    // A run that outlasts its estimate keeps crawling instead of stopping.
    XAnimator {
        id: slide
        target: fill
        duration: 1000
        easing.type: Easing.OutSine
        running: false
        onFinished: if (root.armed && !root.finishing) root.creep()
    }

    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.caption
        color: root.textColor
        elide: Text.ElideRight
    }

    // The next run must not appear showing this run's full last frame.
    OpacityAnimator {
        id: fade
        target: root
        from: 1.0
        to: 0.0
        duration: 450
        running: false
        onFinished: root.armed = false
    }

    Timer {
        id: fadeTimer
        interval: 200
        onTriggered: fade.start()
    }

    function xForProgress(p) {
        return -clipper.width * (1 - Math.min(1, Math.max(0, p)))
    }

    function glide(fromP, toP, durationMs) {
        if (clipper.width <= 0) {
            // Not sized yet (the first open): a glide now would read as full.
            pendingFrom = fromP
            pendingTo = toP
            pendingDuration = durationMs
            return
        }
        slide.stop()
        root.opacity = 1.0
        fill.x = xForProgress(fromP)
        slide.from = xForProgress(fromP)
        slide.to = xForProgress(toP)
        slide.duration = Math.max(1, durationMs)
        slide.start()
        armed = true
        finishing = false
        currentTo = toP
    }

    function creep() {
        if (currentTo >= creepTo)
            return
        glide(currentTo, creepTo, creepMs)
    }

    function finishNow(fromP) {
        finishing = true
        armed = true
        slide.stop()
        fill.x = xForProgress(fromP)
        slide.from = xForProgress(fromP)
        slide.to = xForProgress(1.0)
        slide.duration = 180
        slide.start()
        fade.stop()
        root.opacity = 1.0
        fadeTimer.restart()
    }
}
