#version 330 core
// Variants by #define (see ShaderVariants.h): TEXTURE, CUTOUT, SHADOWS, FOG, POINT_LIGHTS. What a
// batch lacks is compiled out, so no pixel pays for it.
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 fragColor;
#ifdef TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
// One hardware bilinear comparison (the four texels around the point, weighted): an edge a texel
// wide, which at the map's texel size reads as soft. Beyond the map's square the sun shines. The
// comparison is made for every pixel (faces turned from the sun are dark whatever it says): a loop
// that skipped it outside the map cost a software renderer more than the comparisons it saved.
float sunlight() {
    vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
    float outside = max(edge.x, edge.y);
    float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
    return mix(lit, 1.0, smoothstep(0.8, 1.0, outside));
}
#endif
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
#endif
#ifdef FOG
uniform vec3 uEye;
uniform vec2 uFog;  // start, end (metres)
uniform vec3 uFogColor;
#endif
void main() {
#ifdef TEXTURE
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
#ifdef CUTOUT
    if (base.a < 0.5) discard;
    base.a = 1.0;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, -uSunDirection), 0.0);
#ifdef SHADOWS
    sun *= sunlight();
#endif
    vec3 light = uAmbient + uSunColor * sun;
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i] * fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
#endif
    vec3 c = base.rgb * light;
#ifdef FOG
    float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
    fragColor = vec4(c, base.a);
}
