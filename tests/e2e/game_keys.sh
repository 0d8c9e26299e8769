# game_keys.sh — the whole game that the window tests play on data/matrice.in, as xdotool key names:
# the intro, then per round four guesses (line, column) and the key that ends the pause; then the key
# that ends the final message. Right and wrong guesses, several kinds of pause key.
game_keys=(1
    1 2 2 1 2 3 3 3 Return
    1 1 1 2 1 3 2 2 a
    2 2 2 3 3 2 1 1 space
    1 1 2 3 3 3 3 1 7
    1 2 3 1 3 3 2 2 Escape
    q)
