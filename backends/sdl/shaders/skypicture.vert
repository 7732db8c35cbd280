#version 330 core
// One triangle over the view on the far plane: the sky picture goes only where nothing was drawn.
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
}
