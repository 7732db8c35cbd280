#version 330 core
// Variants by #define (see ShaderVariants.h): SHADOWS passes the position in the sun's shadow map.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTexture;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef SHADOWS
// World to shadow-map texture space ([0,1] in x, y and depth), and the world size of a map texel.
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform vec3 uSunDirection;
out vec3 vShadow;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of a rotation-and-scale matrix, without inverting: M * S^-2.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
#ifdef TEXTURE
    vUv = aUv * iTexture.xy + iTexture.zw;
#endif
    vColor = iColor * aColor;
#ifdef SHADOWS
    // Looked up a little off the surface, more where the sun grazes it: no self-shadowing stripes.
    vec3 n = normalize(vNormal);
    float grazing = 1.0 - abs(dot(n, uSunDirection));
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowTexel * (0.6 + 1.4 * grazing), 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
