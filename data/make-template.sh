#!/bin/sh
# Makes the store's installation folder: my.ini, the first-start script, the
# settings file and the template "data" folder, all from the MariaDB packages
# on this machine.
# Usage: make-template.sh <source folder> <output folder> <seal program>
#
# The template is a whole data folder: the server's installer makes the
# system tables, ibdata1 and its redo log together, then the embedded server
# starts on it once with the store's own options and shuts it down cleanly
# (the seal program). A folder that has been shut down cleanly once survives
# a process killed later; ibdata1 never travels without its redo log.
set -eu
src="$1"
out="$2"
seal="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

errmsg=""
for f in /usr/share/mariadb/english/errmsg.sys /usr/share/mysql/english/errmsg.sys; do
    if [ -f "$f" ]; then errmsg="$f"; break; fi
done
if [ -z "$errmsg" ]; then
    echo "make-template: errmsg.sys not found; is mariadb-server installed?" >&2
    exit 1
fi

new="$out.new"
rm -rf "$new"
mkdir -p "$new"
data="$new/data"

# The installer runs with the store's options (table name case, redo log
# size), so the embedded server finds the folder as it would have made it
# (--force: its host-name look-up is of no use to a template).
# The servers here have a temporary folder of their own: a starting server
# empties its temporary folder of other servers' tables.
mkdir "$work/tmp"
user_opt=""
if [ "$(id -u)" = 0 ]; then user_opt="--user=root"; fi
if ! mariadb-install-db --defaults-file="$src/my.ini" --force --datadir="$data" $user_opt --skip-test-db \
        --auth-root-authentication-method=normal --tmpdir="$work/tmp" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    exit 1
fi
cp "$errmsg" "$data/errmsg.sys"

# The embedded server opens the folder once and shuts it down cleanly.
cp "$src/my.ini" "$work/my.ini"
printf '\n[server]\ndatadir=%s/\nlanguage=%s\ntmpdir=%s\n' "$data" "$data" "$work/tmp" >>"$work/my.ini"
if ! "$seal" "$work/my.ini" >"$work/seal.log" 2>&1; then
    cat "$work/seal.log" >&2
    exit 1
fi
# The mark of a data folder that the store library made: one that holds no
# database of the user's yet may be made again from this template.
: >"$data/halvern.made"

cp "$src/my.ini" "$src/tresk2008.dbdata" "$src/tresk2008.ini" "$new/"
rm -rf "$out"
mv "$new" "$out"
