<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Показывает справку по параметрам командной строки.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Показывает справку вместе с параметрами Qt.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Показывает номер версии.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Неизвестный параметр «%1».</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Неизвестные параметры: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Нет значения после «%1».</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Лишнее значение после «%1».</translation>
    </message>
</context>
<context>
    <name>klichkoplet-cli</name>
    <message>
        <source>How many nicks to make, 1 or more (default 50).</source>
        <translation>Сколько ников сделать, от 1 (по умолчанию 50).</translation>
    </message>
    <message>
        <source>Letter mode: the classes allowed at each position.</source>
        <translation>Генерация по буквам: классы, допустимые в каждой позиции.</translation>
    </message>
    <message>
        <source>Piece mode: a text file of pieces, one per line, at least two lines.</source>
        <translation>Генерация по «кусочкам»: текстовый файл с «кусочками», по одному в строке, не меньше двух строк.</translation>
    </message>
    <message>
        <source>Pieces per nick, 1 to 16 (default 2).</source>
        <translation>«Кусочков» в нике, от 1 до 16 (по умолчанию 2).</translation>
    </message>
    <message>
        <source>A rule file of forbidden fragments, one per line; repeat for more files.</source>
        <translation>Файл правил с запрещёнными фрагментами, по одному в строке; для нескольких файлов повторите параметр.</translation>
    </message>
    <message>
        <source>The generator&apos;s start value, 0 to 4294967295 (default: milliseconds since midnight UTC).</source>
        <translation>Начальное значение генератора, от 0 до 4294967295 (по умолчанию — миллисекунды с полуночи UTC).</translation>
    </message>
    <message>
        <source>Short for --encoding cp1251 --eol crlf.</source>
        <translation>То же, что --encoding cp1251 --eol crlf.</translation>
    </message>
    <message>
        <source>Write the nicks in place of FILE at the end of the run, by default as a nick file (Windows-1251, CR LF); a failed write leaves FILE as it was.</source>
        <translation>Записать ники вместо FILE в конце генерации, по умолчанию как файл ников (Windows-1251, CR LF); при ошибке записи FILE остаётся прежним.</translation>
    </message>
    <message>
        <source>Write the first Latin or Russian letter of every nick in upper case; the rule files see the nick so written.</source>
        <translation>Писать первую латинскую или русскую букву каждого ника заглавной; правила проверяют ник уже в таком виде.</translation>
    </message>
    <message>
        <source>Piece mode: text glued between the pieces of a nick, counted in its 32 characters.</source>
        <translation>Генерация по «кусочкам»: текст между «кусочками» ника, входит в его 32 символа.</translation>
    </message>
    <message>
        <source>utf-8 or cp1251 (Windows-1251), for standard output or --output alike (default utf-8 on standard output, cp1251 in a file).</source>
        <translation>utf-8 или cp1251 (Windows-1251), для стандартного вывода и для --output (по умолчанию utf-8 на стандартном выводе, cp1251 в файле).</translation>
    </message>
    <message>
        <source>The line end after each nick, lf or crlf (default lf on standard output, crlf in a file).</source>
        <translation>Конец строки после каждого ника, lf или crlf (по умолчанию lf на стандартном выводе, crlf в файле).</translation>
    </message>
    <message>
        <source>--%1 wants a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>для --%1 нужно целое число от %2 до %3, а не «%4»</translation>
    </message>
    <message>
        <source>--raw is --encoding cp1251 --eol crlf; give one or the other</source>
        <translation>--raw — это --encoding cp1251 --eol crlf; укажите что-то одно</translation>
    </message>
    <message>
        <source>--encoding wants utf-8 or cp1251, not &apos;%1&apos;</source>
        <translation>для --encoding нужно utf-8 или cp1251, а не «%1»</translation>
    </message>
    <message>
        <source>--eol wants lf or crlf, not &apos;%1&apos;</source>
        <translation>для --eol нужно lf или crlf, а не «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>--field and --pieces cannot go together</source>
        <translation>--field и --pieces нельзя указывать вместе</translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation>--%1 указан больше одного раза</translation>
    </message>
    <message>
        <source>--%1 goes with --pieces</source>
        <translation>--%1 указывается только вместе с --pieces</translation>
    </message>
    <message>
        <source>--pieces needs a file name</source>
        <translation>для --pieces нужно имя файла</translation>
    </message>
    <message>
        <source>--rules needs a file name</source>
        <translation>для --rules нужно имя файла</translation>
    </message>
    <message>
        <source>--output needs a file name</source>
        <translation>для --output нужно имя файла</translation>
    </message>
    <message>
        <source>Usage: </source>
        <translation>Использование: </translation>
    </message>
    <message>
        <source>
Try &apos;klichkoplet-cli --help&apos; for more.
</source>
        <translation>
Подробнее: klichkoplet-cli --help
</translation>
    </message>
    <message>
        <source>the control character %1 cannot stand in a nick</source>
        <translation>управляющий символ %1 не может стоять в нике</translation>
    </message>
    <message>
        <source>the character &apos;%1&apos; (%2) has no Windows-1251 form</source>
        <translation>у символа «%1» (%2) нет формы в Windows-1251</translation>
    </message>
    <message>
        <source> at character %1 of the pattern</source>
        <translation> (символ %1 шаблона)</translation>
    </message>
    <message>
        <source>&apos;[&apos; inside a group</source>
        <translation>«[» внутри группы</translation>
    </message>
    <message>
        <source>&apos;]&apos; without &apos;[&apos;</source>
        <translation>«]» без «[»</translation>
    </message>
    <message>
        <source>empty group</source>
        <translation>пустая группа</translation>
    </message>
    <message>
        <source>&apos;{&apos; inside a group</source>
        <translation>«{» внутри группы</translation>
    </message>
    <message>
        <source>&apos;{&apos; at character %1 of the pattern is never closed</source>
        <translation>скобка «{» (символ %1 шаблона) не закрыта</translation>
    </message>
    <message>
        <source>unknown class letter &apos;%1&apos;</source>
        <translation>неизвестная буква класса «%1»</translation>
    </message>
    <message>
        <source> (use c v C V d p r, a [group] or {text})</source>
        <translation> (допустимы c v C V d p r, [группа] или {текст})</translation>
    </message>
    <message>
        <source>&apos;[&apos; at character %1 of the pattern is never closed</source>
        <translation>скобка «[» (символ %1 шаблона) не закрыта</translation>
    </message>
    <message>
        <source>the pattern has %1 positions; it needs 1 to %2</source>
        <translation>позиций в шаблоне: %1, а нужно от 1 до %2</translation>
    </message>
    <message>
        <source>seed: %1</source>
        <translation>начальное значение: %1</translation>
    </message>
    <message>
        <source>candidates built: %1</source>
        <translation>построено кандидатов: %1</translation>
    </message>
    <message>
        <source>rejected: %1</source>
        <translation>отвергнуто: %1</translation>
    </message>
    <message>
        <source>nicks made: %1</source>
        <translation>сделано ников: %1</translation>
    </message>
    <message>
        <source>Examples:
  Ten nicks of a Latin consonant, a Latin vowel, a Latin consonant or a digit,
  a Russian vowel and a character of any class:
    klichkoplet-cli --count 10 --field &apos;cv[cd]Vr&apos;
  Twenty nicks of three pieces each from a file of pieces:
    klichkoplet-cli --count 20 --pieces pieces.txt --per-nick 3
  Nicks without the fragments listed in two rule files:
    klichkoplet-cli --field cvcvcv --rules bad.txt --rules worse.txt
  The same nicks every time, written to a nick file:
    klichkoplet-cli --count 1000 --field cvcvcvcv --seed 42 --output nicks.txt
  Ten million eight-letter nicks, raw bytes, for another program:
    klichkoplet-cli --count 10000000 --field rrrrrrrr --raw | some-program
  Capitalised nicks with a fixed underscore before two digits:
    klichkoplet-cli --field &apos;CVCV{_}dd&apos; --capitalize
  Nicks of two pieces joined by a hyphen:
    klichkoplet-cli --pieces pieces.txt --separator -
  UTF-8 nicks with CR LF line ends in a file:
    klichkoplet-cli --field cvcv --encoding utf-8 --eol crlf --output nicks.txt
</source>
        <translation>Примеры:
  Десять ников из латинской согласной, латинской гласной, латинской согласной
  или цифры, русской гласной и символа любого класса:
    klichkoplet-cli --count 10 --field &apos;cv[cd]Vr&apos;
  Двадцать ников из трёх «кусочков» каждый из файла с «кусочками»:
    klichkoplet-cli --count 20 --pieces pieces.txt --per-nick 3
  Ники без фрагментов, перечисленных в двух файлах правил:
    klichkoplet-cli --field cvcvcv --rules bad.txt --rules worse.txt
  Каждый раз одни и те же ники, записанные в файл ников:
    klichkoplet-cli --count 1000 --field cvcvcvcv --seed 42 --output nicks.txt
  Десять миллионов ников из восьми букв, сырыми байтами, для другой программы:
    klichkoplet-cli --count 10000000 --field rrrrrrrr --raw | some-program
  Ники с заглавной буквы и подчёркиванием перед двумя цифрами:
    klichkoplet-cli --field &apos;CVCV{_}dd&apos; --capitalize
  Ники из двух «кусочков» через дефис:
    klichkoplet-cli --pieces pieces.txt --separator -
  Ники в UTF-8 с концами строк CR LF в файле:
    klichkoplet-cli --field cvcv --encoding utf-8 --eol crlf --output nicks.txt
</translation>
    </message>
    <message>
        <source> in the text at character %1 of the pattern</source>
        <translation> в тексте с символа %1 шаблона</translation>
    </message>
    <message>
        <source>--output %1 is the same file as %2 %3; the nicks would replace it</source>
        <translation>--output %1 — тот же файл, что и %2 %3; ники заменили бы его</translation>
    </message>
    <message>
        <source>Makes nicknames in bulk, letter by letter from a pattern or glued from the
lines of a pieces file, optionally filtered by rule files of forbidden
fragments. Nicks are written one per line to standard output in UTF-8 with
LF, or with --output to a nick file (Windows-1251, CR LF); --encoding and
--eol choose otherwise for either. Messages go to standard error.

Pattern classes: c Latin consonant, v Latin vowel, C Russian consonant,
V Russian vowel, d digit, p punctuation, r random (any of the six). Each
letter is one position; [cd] is one position allowing either class.
Text in braces stands as it is, a position for each character: {_} or
{ник}. The text ends at the first } after its first character, so {}} is
a brace; every character must have a Windows-1251 form. A pattern has 1 to
32 positions. Quote a pattern with [ ] or a comma in it, for the shell.

Exit status: 0 when every nick was made; 1 when the run stopped (a file or
setting refused, no acceptable nick within the attempt limit, an I/O error),
after writing the nicks made before the stop; 2 for a usage error; 128 plus
the signal&apos;s number when interrupted (130 for Ctrl+C), --output left as it was.</source>
        <translation>Делает ники оптом: буква за буквой по шаблону или склеивая строки файла
с «кусочками», по желанию отбрасывая ники с запрещёнными фрагментами из
файлов правил. Ники пишутся по одному в строке на стандартный вывод в UTF-8
с LF или с --output в файл ников (Windows-1251, CR LF); --encoding и --eol
меняют это для обоих. Сообщения идут в стандартный вывод ошибок.

Классы шаблона: c латинская согласная, v латинская гласная, C русская
согласная, V русская гласная, d цифра, p знак препинания, r случайный
(любой из шести). Каждая буква шаблона — одна позиция; [cd] — одна позиция,
где может стоять любой из двух классов. Текст в фигурных скобках стоит как
есть, по позиции на символ: {_} или {ник}. Текст кончается первой } после
своего первого символа, так что {}} — это сама скобка; у каждого символа
должна быть форма в Windows-1251. В шаблоне от 1 до 32 позиций. Шаблон
с [ ] или запятой заключайте в кавычки, чтобы его не тронула оболочка.

Код выхода: 0, если сделаны все ники; 1, если генерация остановилась (файл
или настройка отвергнуты, за отведённое число попыток нет подходящего ника,
ошибка ввода-вывода), после записи ников, сделанных до остановки; 2 при
ошибке в командной строке; 128 плюс номер сигнала при прерывании (130 для
Ctrl+C), и тогда файл --output остаётся прежним.</translation>
    </message>
    <message>
        <source>Interrupted by signal %1 (%2).</source>
        <translation>Прервано сигналом %1 (%2).</translation>
    </message>
    <message>
        <source>%1 was not written.</source>
        <translation>%1 не записан.</translation>
    </message>
    <message>
        <source>Print the seed, the run&apos;s figures and how each rule and pieces file was read (lines, encoding, line ends) on standard error.</source>
        <translation>Вывести в стандартный вывод ошибок начальное значение, итоги генерации и то, как прочитан каждый файл правил и «кусочков» (строки, кодировка, концы строк).</translation>
    </message>
    <message>
        <source>  Ten thousand different nicks, none of them taken, each in one alphabet:
    klichkoplet-cli --count 10000 --field &apos;[cC][vV][cC][vV]dd&apos; --unique \
        --exclude taken.txt --single-script
  How many nicks a pattern can make, and how many repeats 10000 of them hold:
    klichkoplet-cli --stats --count 10000 --field cvcvcv
</source>
        <translation>  Десять тысяч разных ников, ни одного занятого, каждый в одном алфавите:
    klichkoplet-cli --count 10000 --field &apos;[cC][vV][cC][vV]dd&apos; --unique \
        --exclude taken.txt --single-script
  Сколько ников даёт шаблон и сколько повторов среди 10000 из них:
    klichkoplet-cli --stats --count 10000 --field cvcvcv
</translation>
    </message>
    <message>
        <source>Never make one nick twice in a run: a repeat is rejected as a rule would reject it. Refused before the run when the settings cannot make N distinct nicks. Keeps every nick made in memory, about %1 bytes each for nicks of 8 letters.</source>
        <translation>Не делать один ник дважды за генерацию: повтор отбрасывается, как его отбросило бы правило. Отказ ещё до генерации, если настройки не дают N разных ников. Все сделанные ники хранятся в памяти, около %1 байт на ник из 8 букв.</translation>
    </message>
    <message>
        <source>A file of names already taken, one per line; a nick equal to one of them, whatever the case of its letters, is rejected. Repeat for more files.</source>
        <translation>Файл уже занятых имён, по одному в строке; ник, равный одному из них без учёта регистра букв, отбрасывается. Повторите для нескольких файлов.</translation>
    </message>
    <message>
        <source>Reject a nick that holds both Latin and Russian letters (digits and punctuation go with either).</source>
        <translation>Отбрасывать ник, в котором есть и латинские, и русские буквы (цифры и знаки препинания годятся к любым).</translation>
    </message>
    <message>
        <source>Make no nicks; print how many distinct nicks the settings can make, the collision entropy, and how many repeats N nicks are expected to hold (before rules, taken names and the other checks). The repeats are exact up to 16384 groups of equally likely nicks, and bounds beyond.</source>
        <translation>Не делать ников, а вывести, сколько разных ников дают настройки, энтропию совпадений и сколько повторов ожидается среди N ников (без учёта правил, занятых имён и других проверок). Повторы точны, пока ники укладываются в 16384 группы равновероятных, а дальше даны границы.</translation>
    </message>
    <message>
        <source>--exclude needs a file name</source>
        <translation>--exclude требует имя файла</translation>
    </message>
    <message>
        <source>--stats makes no nicks, so it takes no --output</source>
        <translation>--stats не делает ников, поэтому --output с ним не указывается</translation>
    </message>
    <message>
        <source>Distinct nicks: %1 (exact)</source>
        <translation>Разных ников: %1 (точно)</translation>
    </message>
    <message>
        <source>Distinct nicks: at most %1 (pieces glued in different ways, or cut at 32 characters, can give one nick)</source>
        <translation>Разных ников: не больше %1 (кусочки, склеенные по-разному или обрезанные до 32 символов, могут дать один ник)</translation>
    </message>
    <message>
        <source>log2 of the distinct nicks: %1</source>
        <translation>log2 числа разных ников: %1</translation>
    </message>
    <message>
        <source>Of them in one alphabet, not mixing Latin and Russian letters: %1 (exact; the figures below leave --single-script out)</source>
        <translation>Из них в одном алфавите, без смеси латинских и русских букв: %1 (точно; числа ниже не учитывают --single-script)</translation>
    </message>
    <message>
        <source>Collision entropy: %1 bits (exact); two nicks are equal with a chance of %2</source>
        <translation>Энтропия совпадений: %1 бит (точно); два ника совпадают с вероятностью %2</translation>
    </message>
    <message>
        <source>Collision entropy: at most %1 bits; two nicks are equal with a chance of at least %2</source>
        <translation>Энтропия совпадений: не больше %1 бит; два ника совпадают с вероятностью не меньше %2</translation>
    </message>
    <message>
        <source>Nicks expected to repeat an earlier one among %1: %2 (exact)</source>
        <translation>Ожидаемое число ников, повторяющих более ранний, среди %1: %2 (точно)</translation>
    </message>
    <message>
        <source>Nicks expected to repeat an earlier one among %1: at least %2</source>
        <translation>Ожидаемое число ников, повторяющих более ранний, среди %1: не меньше %2</translation>
    </message>
    <message>
        <source>Nicks expected to repeat an earlier one among %1: between %2 and %3 (bounds: the nicks fall into too many groups of equal chance to add up one by one)</source>
        <translation>Ожидаемое число ников, повторяющих более ранний, среди %1: от %2 до %3 (границы: ники делятся на слишком много групп равной вероятности, чтобы сложить их по одной)</translation>
    </message>
    <message>
        <source>Rules and taken names are left out of these figures.</source>
        <translation>Правила и занятые имена в этих числах не учтены.</translation>
    </message>
    <message>
        <source>--single-script: every nick these settings make mixes Latin and Russian letters</source>
        <translation>--single-script: каждый ник этих настроек смешивает латинские и русские буквы</translation>
    </message>
    <message>
        <source>--unique: these settings make only %1 distinct nicks, fewer than the %2 asked</source>
        <translation>--unique: эти настройки дают только %1 разных ников, меньше запрошенных %2</translation>
    </message>
    <message>
        <source>--unique: these settings make at most %1 distinct nicks, fewer than the %2 asked</source>
        <translation>--unique: эти настройки дают не больше %1 разных ников, меньше запрошенных %2</translation>
    </message>
    <message>
        <source>--unique: these settings make only %1 distinct nicks in one alphabet, fewer than the %2 asked</source>
        <translation>--unique: эти настройки дают только %1 разных ников в одном алфавите, меньше запрошенных %2</translation>
    </message>
    <message>
        <source>rejected for mixing Latin and Russian letters: %1</source>
        <translation>отброшено за смесь латинских и русских букв: %1</translation>
    </message>
    <message>
        <source>rejected as taken: %1</source>
        <translation>отброшено как занятые: %1</translation>
    </message>
    <message>
        <source>rejected as repeats: %1</source>
        <translation>отброшено как повторы: %1</translation>
    </message>
    <message>
        <source>--like cannot go with --field or --pieces</source>
        <translation>--like нельзя сочетать с --field или --pieces</translation>
    </message>
    <message>
        <source>give either --field PATTERN or --pieces FILE, or --like FILE</source>
        <translation>укажите --field ШАБЛОН, --pieces ФАЙЛ или --like ФАЙЛ</translation>
    </message>
    <message>
        <source>
With --like, each character is drawn after the up to N characters before it
(the start of a name counts as one), as often as it followed them in the
examples; contexts seen only once give way to shorter ones. A nick ends where
an example could end, or at 32 characters. Nicks equal to an example,
ignoring letter case, are rejected.
</source>
        <translation>
С --like каждый символ выбирается по N (или меньше) символам перед ним
(начало имени считается одним из них) так часто, как он шёл за ними в
примерах; контексты, встреченные лишь раз, уступают более коротким. Ник
кончается там, где мог кончиться пример, или на 32 символах. Ники, равные
примеру без учёта регистра, отбрасываются.
</translation>
    </message>
    <message>
        <source>  Twenty new names in the style of a file of names:
    klichkoplet-cli --count 20 --like names.txt
</source>
        <translation>  Двадцать новых имён в духе файла имён:
    klichkoplet-cli --count 20 --like names.txt
</translation>
    </message>
    <message>
        <source>New nicks in the style of the examples in FILE, one per line; repeat for more files.</source>
        <translation>Новые ники в духе примеров из ФАЙЛА, по одному в строке; повторите для нескольких файлов.</translation>
    </message>
    <message>
        <source>With --like: how many preceding characters choose the next, 1 to 6 (default 3).</source>
        <translation>С --like: сколько предыдущих символов определяют следующий, от 1 до 6 (по умолчанию 3).</translation>
    </message>
    <message>
        <source>With --like: the shortest nick, 1 to 32 (default: the shortest example, at most --max-length).</source>
        <translation>С --like: самый короткий ник, от 1 до 32 (по умолчанию — самый короткий пример, не больше --max-length).</translation>
    </message>
    <message>
        <source>With --like: the longest nick, 1 to 32 (default: the longest example, at least --min-length).</source>
        <translation>С --like: самый длинный ник, от 1 до 32 (по умолчанию — самый длинный пример, не меньше --min-length).</translation>
    </message>
    <message>
        <source>With --like: let a nick equal an example.</source>
        <translation>С --like: разрешить нику совпадать с примером.</translation>
    </message>
    <message>
        <source>--%1 goes with --like</source>
        <translation>--%1 указывается вместе с --like</translation>
    </message>
    <message>
        <source>--like needs a file name</source>
        <translation>--like требует имя файла</translation>
    </message>
    <message>
        <source>--min-length %1 is above --max-length %2</source>
        <translation>--min-length %1 больше --max-length %2</translation>
    </message>
    <message>
        <source>Fewer than 2 usable examples in the --like files (an example is a non-empty line of at most 32 characters).</source>
        <translation>В файлах --like меньше двух годных примеров (пример — непустая строка не длиннее 32 символов).</translation>
    </message>
    <message>
        <source>More than %1 examples in the --like files.</source>
        <translation>В файлах --like больше %1 примеров.</translation>
    </message>
    <message>
        <source>examples: %1 (lines longer than 32 characters left out: %2)
lines with a character Windows-1251 lacks left out: %9
model: order %3, %4 contexts, %5 continuations, %6 bytes
rejected for their length: %7
rejected as examples: %8
</source>
        <translation>примеров: %1 (пропущено строк длиннее 32 символов: %2)
пропущено строк с символом, которого нет в Windows-1251: %9
модель: порядок %3, контекстов %4, продолжений %5, байт %6
отброшено по длине: %7
отброшено как примеры: %8
</translation>
    </message>
    <message>
        <source>distinct nicks</source>
        <translation>разных ников</translation>
    </message>
    <message>
        <source>distinct new nicks</source>
        <translation>разных новых ников</translation>
    </message>
    <message>
        <source>mode: in the style of examples
examples: %1
order: %2
model: %3 contexts, %4 continuations, %5 bytes
lengths: %6 to %7
%8 it can make: about %9 (an estimate, standard error %10%)
  method: %11 candidates drawn from seed %12; each one of an allowed length
  %13scores 1/p, p being its chance of being drawn, and the mean score
  estimates the number of such nicks (%14 candidates passed, %15 of them
  distinct). Rules and other filters are not counted.
</source>
        <translation>режим: в духе примеров
примеров: %1
порядок: %2
модель: контекстов %3, продолжений %4, байт %5
длина: от %6 до %7
%8, которые она может сделать: около %9 (оценка, стандартная ошибка %10%)
  метод: %11 кандидатов с начальным значением %12; каждый допустимой длины,
  %13получает оценку 1/p, где p — вероятность его выпадения, и среднее
  оценок даёт число таких ников (прошло %14 кандидатов, из них %15
  разных). Правила и другие фильтры не учтены.
</translation>
    </message>
    <message>
        <source>that is not an example </source>
        <translation>не совпадающий с примером, </translation>
    </message>
</context>
</TS>
