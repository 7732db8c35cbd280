#version 330 core
// Modes: 0 picture times colour, 1 glyph coverage times colour, and the drawn shapes, each from a
// signed distance in pixels (negative inside) around vLocal's origin: 2 rounded rectangle (a disc
// is one with the largest radius), 3 five-pointed star, 4 wheel with a tyre, 5 steering wheel;
// vShape: half size, corner radius, edge width; vExtra: shadow spread, hollow (outline only).
// Variants by #define, one for each kind of draw (see UiDrawer.h): none for modes 0 and 1, BOXES
// for mode 2, and BOXES with FIGURES and one of STAR, WHEEL or STEERING for modes 3 to 5; each of
// them also UNTEXTURED, for draws of plain colours (the texture counts as white). A software
// renderer works out both sides of a branch for every pixel, so a draw of text and panels must
// not pay for stars and wheels, nor a star for wheels.
in vec2 vUv;
flat in vec4 vColor;
flat in float vMode;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec2 vExtra;
uniform sampler2D uTexture;
out vec4 fragColor;

const float TAU = 6.28318530718;

#ifdef BOXES
float box(vec2 p, vec2 hs, float r) {
    r = min(r, min(hs.x, hs.y));
    vec2 q = abs(p) - hs + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

#ifdef FIGURES
float segment(vec2 p, vec2 a, vec2 b, float width) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - width;
}

// Folds p into the sector of `count` around the +x axis (an angle of -pi/count .. pi/count).
vec2 fold(vec2 p, float count) {
    float sector = TAU / count;
    float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
    return length(p) * vec2(cos(a), sin(a));
}

// Points of radius r, valleys at inner * r; one point straight up on the screen (y grows down).
float star(vec2 p, float r, float inner) {
    vec2 q = fold(vec2(p.x, -p.y).yx, 5.0);  // the point up now lies along +x
    q.y = abs(q.y);
    vec2 tip = vec2(r, 0.0);
    vec2 valley = inner * r * vec2(cos(TAU / 10.0), sin(TAU / 10.0));
    vec2 e = valley - tip, w = q - tip;
    float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    float d = length(w - e * h);
    return e.x * w.y - e.y * w.x > 0.0 ? -d : d;
}

// A tractor wheel: a black lugged tyre (`rubber` is how much of it covers p) round a rim with
// spokes in the colour.
float wheel(vec2 p, float r, out float rubber) {
    float len = length(p);
    float tyre = min(abs(len - 0.8 * r) - 0.12 * r, box(fold(p, 14.0) - vec2(0.93 * r, 0.0), vec2(0.07 * r, 0.09 * r), 0.02 * r));
    float rim = abs(len - 0.6 * r) - 0.06 * r;
    float spokes = segment(fold(p, 5.0), vec2(0.0), vec2(0.6 * r, 0.0), 0.055 * r);
    float hub = len - 0.2 * r;
    float metal = min(min(rim, spokes), hub);
    rubber = clamp(0.5 - tyre, 0.0, 1.0) * step(tyre, metal + 0.5);
    return min(tyre, metal);
}

// A steering wheel: the rim, three spokes (left, right and down) and the hub.
float steering(vec2 p, float r) {
    float rim = abs(length(p) - 0.84 * r) - 0.12 * r;
    float spokes = min(segment(p, vec2(0.0), vec2(-0.8 * r, 0.1 * r), 0.09 * r),
                       segment(p, vec2(0.0), vec2(0.8 * r, 0.1 * r), 0.09 * r));
    spokes = min(spokes, segment(p, vec2(0.0), vec2(0.0, 0.8 * r), 0.1 * r));
    float hub = length(p) - 0.28 * r;
    return min(min(rim, spokes), hub);
}

#endif

float shape(vec2 p, out float rubber) {
    rubber = 0.0;
    vec2 hs = vShape.xy;
#if defined(STAR)
    float s = min(hs.x * 1.05, hs.y * 1.1) * 0.94;
    return star(p - vec2(0.0, 0.0955 * s), s * 0.94, 0.5) - s * 0.06;
#elif defined(WHEEL)
    return wheel(p, min(hs.x, hs.y), rubber);
#elif defined(STEERING)
    return steering(p, min(hs.x, hs.y));
#else
    return box(p, hs, vShape.z);
#endif
}
#endif

void main() {
#ifdef UNTEXTURED
    const vec4 t = vec4(1.0);
#else
    vec4 t = texture(uTexture, vUv);
#endif
#ifndef BOXES
    fragColor = vMode < 0.5 ? t * vColor : vec4(vColor.rgb, vColor.a * t.r);
#else
    if (vMode < 0.5) {
        fragColor = t * vColor;
        return;
    }
    if (vMode < 1.5) {
        fragColor = vec4(vColor.rgb, vColor.a * t.r);
        return;
    }
    float edge = vShape.w, spread = vExtra.x;
    bool hollow = vExtra.y > 0.5;
    float rubber;
    float d = shape(vLocal, rubber);
    vec4 fill = t * vColor;
    float dark = 0.0;
    if (hollow) {
        d = abs(d + edge * 0.5) - edge * 0.5;
    } else if (edge > 0.0) {
        dark = smoothstep(-edge - 0.5, -edge + 0.5, d);
        // a little light from above
        fill.rgb *= 1.0 + 0.12 * clamp(-vLocal.y / max(vShape.y, 1.0), -1.0, 1.0);
    }
    vec3 rgb = mix(mix(fill.rgb, fill.rgb * 0.55, dark), vec3(0.16, 0.15, 0.14), rubber);
    float a = fill.a * clamp(0.5 - d, 0.0, 1.0);
    if (spread > 0.0 && !hollow && a < 0.999) {  // an opaque inside hides its shadow
        float ignored;
        float ds = shape(vLocal - vec2(0.0, spread * 0.3), ignored);
        float s = 0.45 * vColor.a * (1.0 - smoothstep(-spread * 0.6, spread, ds));
        float outA = a + s * (1.0 - a);
        rgb = outA > 0.0 ? rgb * a / outA : rgb;
        a = outA;
    }
    fragColor = vec4(rgb, a);
#endif
}
