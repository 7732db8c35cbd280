#version 330 core
// Cheap on purpose: software renderers shade every sky pixel with it. Two octaves of clouds read
// from a small repeating noise texture made once, the sun as one power. FOG (a #define) fades the horizon into it.
in vec3 vDirection;
uniform vec3 uSky;
uniform vec2 uRotation;  // cos and sin of the clouds' turn (worked out once, not per pixel)
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
#ifdef FOG
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
uniform sampler2D uClouds;
uniform float uCloudScale;  // one over the noise's lattice cells a repeat
float noise(vec2 p) { return texture(uClouds, p * uCloudScale).r; }
void main() {
    vec3 dir = normalize(vDirection);
    float e = dir.y;
    vec3 horizon = mix(uSky, vec3(1.0), 0.45);
    vec3 ground = uSky * 0.3 + vec3(0.25, 0.23, 0.2);
    vec3 c = e > 0.0 ? mix(horizon, uSky, sqrt(e)) : mix(horizon, ground, clamp(-e * 5.0, 0.0, 1.0));
    if (e > 0.01) {
        float cr = uRotation.x, sr = uRotation.y;
        vec2 xz = vec2(cr * dir.x - sr * dir.z, sr * dir.x + cr * dir.z);
        vec2 p = xz / (e + 0.12) * 1.5;
        float n = noise(p) * 0.65 + noise(p * 2.3 + 7.0) * 0.35;
        float cloud = smoothstep(0.5, 0.78, n) * smoothstep(0.01, 0.25, e);
        c = mix(c, vec3(1.0), cloud * 0.75);
    }
    float s = max(dot(dir, -uSunDirection), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    c += uSunColor * (s16 * 0.12 + smoothstep(0.9995, 0.9998, s) * 0.9);
#ifdef FOG
    c = mix(uFogColor, c, smoothstep(-0.02, 0.2, e));
#endif
    fragColor = vec4(c, 1.0);
}
