# Sourced by the build scripts: sets "launcher" to the cmake options that put
# ccache in front of the compilers when it is installed, so that rebuilds and
# other checkouts of the tree reuse what was compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
