# Sourced by .ci/run and .ci/web: what a run needs, installed with apt (as
# root) when it is missing.
#   need COMMAND PACKAGE      PACKAGE provides COMMAND
#   need_file PATH PACKAGE    PACKAGE provides the file PATH
#   install_missing [OPTION...]
#                             installs what need and need_file found missing,
#                             with apt-get's OPTIONs
#   apt_get_install [OPTION...] PACKAGE...
# The package lists are updated once per run, before the first install.
missing_packages=()
need() { command -v "$1" >/dev/null || missing_packages+=("$2"); }
need_file() { [ -e "$1" ] || missing_packages+=("$2"); }
apt_get_install() {
  echo "== installing $*"
  [ -n "${apt_updated:-}" ] || { apt-get update -qq; apt_updated=1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}
install_missing() {
  if [ ${#missing_packages[@]} -gt 0 ]; then apt_get_install "$@" "${missing_packages[@]}"; fi
  missing_packages=()
}
