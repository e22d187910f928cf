float eyeDistance(float d)
{
    if (isOrtho > 0.5)
        return d * (camFar - camNear);
    return camNear * camFar / max(camFar - d * (camFar - camNear), 1e-6);
}

float depthAt(vec2 uv)
{
    return eyeDistance(texture(DEPTH_TEXTURE, uv).r);
}

// Inks true silhouettes found in the depth buffer: a pixel whose neighbour
// lies well behind the plane through the pixel is on the occluder's rim.
// Opaque hidden-line fills carry their stroke width in alpha (1 - w / 64),
// which is decoded here and replaced by full opacity.
void MAIN()
{
    vec4 c = texture(INPUT, INPUT_UV);
    float dC = texture(DEPTH_TEXTURE, INPUT_UV).r;
    if (dC >= 0.9999) {
        FRAGCOLOR = c;
        return;
    }
    vec2 px = 1.0 / INPUT_SIZE;
    float zC = eyeDistance(dC);
    float zL = depthAt(INPUT_UV - vec2(px.x, 0.0));
    float zR = depthAt(INPUT_UV + vec2(px.x, 0.0));
    float zD = depthAt(INPUT_UV - vec2(0.0, px.y));
    float zU = depthAt(INPUT_UV + vec2(0.0, px.y));
    float gx = abs(zR - zC) < abs(zC - zL) ? zR - zC : zC - zL;
    float gy = abs(zU - zC) < abs(zC - zD) ? zU - zC : zC - zD;
    float thresh = max(wppSu * 4.0, 25.0);
    float widthPx = silhouetteWidthPx;
    if (c.a > 0.74 && c.a < 0.995)
        widthPx = (1.0 - c.a) * 64.0 * 1.2;
    float halfW = clamp(widthPx * 0.5, 0.6, 4.0);
    float coverage = 0.0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            float r = length(vec2(float(dx), float(dy)));
            if (r > halfW + 1.0)
                continue;
            float zN = depthAt(INPUT_UV + vec2(float(dx), float(dy)) * px);
            float gap = zN - (zC + gx * float(dx) + gy * float(dy));
            float beyond = smoothstep(thresh, 2.0 * thresh, gap);
            float weight = 1.0 - smoothstep(halfW - 0.5, halfW + 0.5, r - 0.5);
            coverage = max(coverage, beyond * weight);
        }
    }
    if (coverage > 0.0)
        FRAGCOLOR = vec4(mix(c.rgb, inkColor.rgb, coverage * inkColor.a), 1.0);
    else
        FRAGCOLOR = vec4(c.rgb, 1.0);
}
