#!/bin/sh
# Makes the store's installation folder: my.ini, the first-start script, the
# settings file and the template "data" folder (errmsg.sys and the server's
# own non-InnoDB system tables), all from the MariaDB packages on this machine.
# Usage: make-template.sh <source folder> <output folder>
set -eu
src="$1"
out="$2"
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

# The system tables come from the server's own installer, run in a scratch folder
# (--force: its host-name look-up is of no use to a template).
user_opt=""
if [ "$(id -u)" = 0 ]; then user_opt="--user=root"; fi
if ! mariadb-install-db --no-defaults --force --datadir="$work/db" $user_opt --skip-test-db \
        --auth-root-authentication-method=normal >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    exit 1
fi

new="$out.new"
rm -rf "$new"
mkdir -p "$new/data/mysql"
cp "$errmsg" "$new/data/errmsg.sys"
# InnoDB tables cannot travel without the ibdata1 they were made with, so only
# the other engines' tables go into the template. Help tables are not needed,
# and the routine table arrives from the installer needing a repair that fails
# under another server; the store uses no stored routines.
for frm in "$work/db/mysql/"*.frm; do
    name="$(basename "$frm" .frm)"
    case "$name" in help_*|proc) continue ;; esac
    if [ -e "$work/db/mysql/$name.ibd" ]; then continue; fi
    cp "$work/db/mysql/$name".* "$new/data/mysql/"
done
cp "$work/db/mysql/db.opt" "$new/data/mysql/" 2>/dev/null || true
# Aria tables carry positions in the log of the server that made them; zeroed,
# they open under any other server without a repair.
if ! aria_chk --datadir="$work/db" --zerofill --silent "$new/data/mysql/"*.MAI >"$work/aria.log" 2>&1; then
    cat "$work/aria.log" >&2
    exit 1
fi
cp "$src/my.ini" "$src/tresk2008.dbdata" "$src/tresk2008.ini" "$new/"
rm -rf "$out"
mv "$new" "$out"
