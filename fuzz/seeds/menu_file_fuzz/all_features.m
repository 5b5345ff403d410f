; every line class, header form, item kind, option and directive
#KEY 000B 000A 000C 0008 0000 0000 441B 0008 531B 541B 551B 561B 571B 451B 4A1B 501B 511B 211B
#KEY 000B 000A 000C 0008 531B 541B 551B 561B 571B 451B 4A1B 501B 511B 211B
#ANSI NEC
#ANSI
#COLOR N=^[[m R=^[[7m B=^[[36m T=^[[33m
#color N=^[[37m R=^[[44m
#line USR3 UL=DA UR=BF LL=C0 LR=D9 V=B3 R=C4 LB=C3 RB=B4
#Line USR2 ■
#line NEC2x +
#VER 220
#ESC $
#ENV %
#1 (10,5)[30*8]
'Main menu', 0
'Edit', !'mi $(FILE)'
'Sub menu', #sub!
"Quit", 3, q, f10
-
?'Password', 1, >>%LOGFILE
, #help, f1
+, #title
'Choose', 1, "10
'Later', 1, 10"

#sub (20,8)[40]*4
'Sub', #1
'Line 1', 1, x, >RESULT
'Name ________', 1, %CHOICE, !'echo $(CHOICE)'

#title (1,1)
'Title bar', 0

#list (5,5)
'Lines', 0, <list.txt
'x', 1,, f1
'x', 1, f1,, f2

#dir (5,5)[50*10]
<*.doc>
'$P$F	$S $D $T $A'

#MARK &
&help (2,2)
'ヘルプ', 0
'ファイル 2', &help
