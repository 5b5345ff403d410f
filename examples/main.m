; The example menus.  Start them with:  cd examples && menu main
; Up and down move, Enter chooses, Esc goes back; a letter or digit jumps
; to the next item whose first capital or digit it is.

#1 (20,3)[40]
"Main menu", 0
"Tools", #tools
"Read the notes", #notes
"Files of this directory", #files
"Japanese menu (Shift-JIS)", #nihongo
"UTF-8 menu: accents, Japanese, symbols", #1, !'menu utf8'
"Coffee break (ends by itself)", #coffee
-
"  last file chosen: $(CHOSEN)", 0
-
"Less: read the notes and end", !'less notes.txt'
"Quit with exit code 3", 3

#tools (28,6)[30]
"Tools", #1
"Page through the notes", #tools, !'less notes.txt'
"Disk space here", #tools, !'sh -c "clear; df -h .; echo; echo Press Enter.; read x"'
"Who am I", #tools, !'sh -c "clear; id; echo; echo Press Enter.; read x"'
"Back", #1

; Enter on a line shows the next page (the menu opens itself again and a
; "<<" source goes on where it stopped); Esc goes back.
#notes (6,5)[68*10]
"Notes - Enter: next page  Esc: back", #1, <<notes.txt
, #notes
, #notes
, #notes
, #notes
, #notes
, #notes
, #notes
, #notes
, #notes
, #notes

; The files of the current directory, one per line as the template $F
; writes it; choosing one stores its name in CHOSEN, which the main menu
; shows.
#files (12,6)[30*10]
<*.*>, #1, %CHOSEN
"$F", #1
, #1
, #1
, #1
, #1
, #1
, #1
, #1
, #1
, #1

; After 10 seconds without a key the second line is chosen.
#coffee (26,9)[30]
"Coffee break", #1
"Back to work in 10 seconds", #1, "10
"Back now", #1

; Labels in Japanese; the long one is cut to the width at a character
; boundary.
#nihongo (30,8)[25]
"日本語のメニュー", #1
"メモを読む", #notes
"ファイル一覧", #files
"コーヒー休憩", #coffee
"半角ｶﾅと全角が混ざった長い項目です", #nihongo
"終了する（終了コード５）", 5
