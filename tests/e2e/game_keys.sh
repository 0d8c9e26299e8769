# game_keys.sh — the keys that the window tests type, as xdotool key names, for every driver.
#
# The whole game they play on data/matrice.in: the intro, then per round four guesses (line, column) and
# the key that ends the pause; then the key that ends the final message. Right and wrong guesses, several
# kinds of pause key.
game_keys=(1
    1 2 2 1 2 3 3 3 Return
    1 1 1 2 1 3 2 2 a
    2 2 2 3 3 2 1 1 space
    1 1 2 3 3 3 3 1 7
    1 2 3 1 3 3 2 2 Escape
    q)

# The bytes the game must read for a key, in PISICA_KEYS' language; a name not here types itself.
# keys_script KEY... prints them for the keys in turn.
declare -A key_bytes=(
    [Return]='\x0d' [Escape]='\x1b' [BackSpace]='\x08' [Tab]='\x09' [space]=' ' [shift+z]='Z' [eacute]='\xe9'
    [Home]='\x00\x47' [Up]='\x00\x48' [Prior]='\x00\x49' [Left]='\x00\x4b' [Right]='\x00\x4d'
    [End]='\x00\x4f' [Down]='\x00\x50' [Next]='\x00\x51' [Insert]='\x00\x52' [Delete]='\x00\x53'
    [F1]='\x00\x3b' [F9]='\x00\x43'
    [KP_Home]='\x00\x47' [KP_Up]='\x00\x48' [KP_Begin]='\x00\x4c' [KP_Next]='\x00\x51' [KP_Delete]='\x00\x53'
    [F12]='' [Shift_L]='' [Control_L]='' [EuroSign]=''
)
keys_script() {
    local k
    for k in "$@"; do
        if [ -n "${key_bytes[$k]+x}" ]; then printf '%s' "${key_bytes[$k]}"; else printf '%s' "$k"; fi
    done
}

# The key table, one game a key, each key echoed where the game shows the line it read. A key with a
# character is that line once '1' has started the game (é is Latin-1's byte 0xe9); a key without one
# starts the game with its byte 0, and its code is the line. Keys that give no byte, and a character
# beyond Latin-1 (€), queue nothing: typed after '1' and before 'a', the line is 'a'.
character_keys=(a q Z shift+z eacute 5 9 Return Escape BackSpace Tab)
code_keys=(Up Down Left Right Home End Prior Next Insert Delete F1 F9 KP_Home KP_Up KP_Begin KP_Next KP_Delete)
no_byte_keys=(F12 Shift_L Control_L EuroSign)
