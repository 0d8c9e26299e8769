#!/bin/sh
# record.sh — speech-dispatcher's generic output module for the voice test: instead of a voice, each
# message appended to the file FILE as a line "LANGUAGE<tab>RATE<tab>TEXT".
#
# usage: record.sh FILE LANGUAGE RATE TEXT
# While a file FILE.pace exists, each message takes 0.7 s after its line, as a voice takes to say it.
# While a file FILE.slow exists, a message is long: after its line, the module takes 30 s over it, and
# writes "end<tab>TEXT" when it is done. A message stopped before that (speech-dispatcher's cancel) is
# killed with its process group and writes nothing more.
printf '%s\t%s\t%s\n' "$2" "$3" "$4" >>"$1"
if [ -e "$1.pace" ]; then
    sleep 0.7
elif [ -e "$1.slow" ]; then
    sleep 30
    printf 'end\t%s\n' "$4" >>"$1"
fi
