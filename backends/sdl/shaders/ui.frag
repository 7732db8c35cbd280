#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vMode > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
