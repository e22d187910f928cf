float eyeDistance(float d)
{
    if (isOrtho > 0.5)
        return d * (camFar - camNear);
    return camNear * camFar / max(camFar - d * (camFar - camNear), 1e-6);
}

float unpackDepth(vec3 rgb)
{
    return rgb.r + rgb.g / 255.0 + rgb.b / 65025.0;
}

// The selection outline: a ring around the mask of the selected geometry,
// solid where the selection is seen and dashed where something hides it.
// Without a selection the frame passes through unchanged.
void MAIN()
{
    vec4 sceneColor = texture(INPUT, INPUT_UV);
    if (maskOn < 0.5) {
        FRAGCOLOR = sceneColor;
        return;
    }
    vec2 px = 1.0 / INPUT_SIZE;
    float here = texture(maskTex, INPUT_UV).a;
    float coverage = 0.0;
    bool sawHidden = false;
    bool sawVisible = false;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            float r = length(vec2(float(dx), float(dy)));
            if (r > radiusPx + 1.0)
                continue;
            vec2 uv = INPUT_UV + vec2(float(dx), float(dy)) * px;
            vec4 m = texture(maskTex, uv);
            coverage = max(coverage, m.a * (1.0 - smoothstep(radiusPx - 0.5, radiusPx + 0.4, r)));
            if (m.a > 0.99) {
                float maskEye = eyeDistance(unpackDepth(m.rgb));
                float sceneEye = eyeDistance(texture(DEPTH_TEXTURE, uv).r);
                if (maskEye - sceneEye > depthEps)
                    sawHidden = true;
                else
                    sawVisible = true;
            }
        }
    }
    float ring = clamp(coverage - here, 0.0, 1.0);
    vec2 fragPx = INPUT_UV * INPUT_SIZE;
    float edgeDist = min(min(fragPx.x, fragPx.y), min(INPUT_SIZE.x - fragPx.x, INPUT_SIZE.y - fragPx.y));
    ring *= smoothstep(0.0, radiusPx + 1.0, edgeDist);
    float dashOn = step(1.0 - dashDuty, fract((fragPx.x + fragPx.y) / INPUT_SIZE.x * dashCount));
    float ringA = ring * ((sawHidden && !sawVisible) ? dashOn : 1.0) * outlineColor.a;
    FRAGCOLOR = vec4(mix(sceneColor.rgb, outlineColor.rgb, ringA), sceneColor.a);
}
