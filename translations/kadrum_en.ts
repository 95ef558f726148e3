<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>kadrum::AddProgress</name>
    <message>
        <source>Добавлено файлов: %1</source>
        <translation>Files added: %1</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Кадрум</source>
        <translation>Kadrum</translation>
    </message>
</context>
<context>
    <name>kadrum::AddSummaryBox</name>
    <message>
        <source>Не удалось прочитать папок и файлов: %1. Остальные файлы добавлены.</source>
        <translation>Folders and files that could not be read: %1. The other files were added.</translation>
    </message>
    <message>
        <source>Кадрум</source>
        <translation>Kadrum</translation>
    </message>
    <message>
        <source>Добавить пропущенные</source>
        <translation>Add the skipped files</translation>
    </message>
</context>
<context>
    <name>kadrum::Cli</name>
    <message>
        <source>kadrum-cli: не удалось записать вывод
</source>
        <translation>kadrum-cli: the output could not be written
</translation>
    </message>
    <message>
        <source>В целевой директории уже есть файлы с заданными именами.</source>
        <translation>The target directory already holds files with the given names.</translation>
    </message>
    <message>
        <source>Использование: </source>
        <translation>Usage: </translation>
    </message>
    <message>
        <source>Подробнее: </source>
        <translation>More: </translation>
    </message>
    <message>
        <source>Целевая директория</source>
        <translation>Target directory</translation>
    </message>
    <message>
        <source>Шаблон имени</source>
        <translation>Name template</translation>
    </message>
    <message>
        <source>Стартовый номер</source>
        <translation>Start number</translation>
    </message>
    <message>
        <source>Время, из которого шаблон берёт дату</source>
        <translation>Time that feeds the template</translation>
    </message>
    <message>
        <source>Сортировка списка: по имени, по времени файла или по времени съёмки</source>
        <translation>Sort the list: by name, file time or shot time</translation>
    </message>
    <message>
        <source>Маски файлов при просмотре директорий</source>
        <translation>File masks of a directory scan</translation>
    </message>
    <message>
        <source>Файлы (добавляются как есть) и директории (просматриваются по маскам)</source>
        <translation>Files (added as they are) and directories (scanned with the masks)</translation>
    </message>
    <message>
        <source>Кадрум в командной строке: читает время съёмки, показывает и даёт новые имена.</source>
        <translation>Kadrum on the command line: read shot times, preview and make target names.</translation>
    </message>
    <message>
        <source>Показать эту справку и выйти</source>
        <translation>Print this help message and exit</translation>
    </message>
    <message>
        <source>Показать версию программы и выйти</source>
        <translation>Display program version information and exit</translation>
    </message>
    <message>
        <source>По строке на файл: путь, табуляция и дата из EXIF (или JSON).</source>
        <translation>One line per file: the path, a tab and the EXIF date text (or JSON).</translation>
    </message>
    <message>
        <source>Также все прочитанные теги</source>
        <translation>Also every decoded tag</translation>
    </message>
    <message>
        <source>Также трассировку чтения</source>
        <translation>Also the reader&apos;s trace texts</translation>
    </message>
    <message>
        <source>По объекту JSON на файл</source>
        <translation>One JSON object per file</translation>
    </message>
    <message>
        <source>Потоки чтения (по умолчанию: по числу процессоров, не больше 8)</source>
        <translation>Reading threads (default: processors, &lt;= 8)</translation>
    </message>
    <message>
        <source>Файлы для чтения</source>
        <translation>Files to read</translation>
    </message>
    <message>
        <source>Составить список, как это делает программа, и вывести исходный файл, табуляцию, новое имя.</source>
        <translation>Build the list as the program does and print source, a tab, target name.</translation>
    </message>
    <message>
        <source>Скопировать список под новыми именами, как делает &quot;Выполнить&quot;.</source>
        <translation>Copy the list to its target names, as &quot;Run&quot; does.</translation>
    </message>
    <message>
        <source>Вывести часть имени, которую шаблон даёт для момента времени (по умолчанию: сейчас).</source>
        <translation>Print the date part a template gives for a moment (default: now).</translation>
    </message>
    <message>
        <source>YYYY-MM-DDTHH:MM:SS[.mmm], местное время</source>
        <translation>YYYY-MM-DDTHH:MM:SS[.mmm], local time</translation>
    </message>
    <message>
        <source>не момент времени вида YYYY-MM-DDTHH:MM:SS[.mmm]</source>
        <translation>not a moment YYYY-MM-DDTHH:MM:SS[.mmm]</translation>
    </message>
    <message>
        <source>Один номер для файлов одного снимка (IMG_1.CR3, IMG_1.JPG, IMG_1.xmp)</source>
        <translation>One number for the files of one shot (IMG_1.CR3, IMG_1.JPG, IMG_1.xmp)</translation>
    </message>
    <message>
        <source>Ничего не скопировано: без терминала --clear очищает директорию только вместе с --yes.</source>
        <translation>Nothing was copied: without a terminal, --clear clears the directory only together with --yes.</translation>
    </message>
    <message>
        <source>Ничего не скопировано.</source>
        <translation>Nothing was copied.</translation>
    </message>
    <message>
        <source>Ничего не скопировано; --clear перемещает содержимое целевой директории в корзину перед копированием.</source>
        <translation>Nothing was copied; --clear moves what the target directory holds to the Trash before copying.</translation>
    </message>
    <message>
        <source>Прошлая очистка этой директории была прервана; в ней осталась часть файлов.</source>
        <translation>An earlier clearing of this directory was cut short; some of its files are still there.</translation>
    </message>
    <message>
        <source>Директория: %1</source>
        <translation>Directory: %1</translation>
    </message>
    <message>
        <source>В корзину будет перемещено файлов: %1, поддиректорий: %2. Место на диске освободится, когда корзину очистят.</source>
        <translation>Files to move to the Trash: %1, subdirectories: %2. Their disk space is freed when the Trash is emptied.</translation>
    </message>
    <message>
        <source>Останется на месте (другой том): %1</source>
        <translation>Kept in place (another volume): %1</translation>
    </message>
    <message>
        <source>Очистить директорию? [y/N] </source>
        <translation>Clear the directory? [y/N] </translation>
    </message>
    <message>
        <source>Для скриптов: исходный файл и новое имя, каждое с нулевым байтом в конце, без табуляций и переводов строк</source>
        <translation>For scripts: the source file and the new name, each ending in a NUL byte, with no tabs or newlines</translation>
    </message>
    <message>
        <source>По объекту JSON на строку: {&quot;source&quot;: ..., &quot;target&quot;: ...}; байты, не составляющие UTF-8, заменяются на \ufffd</source>
        <translation>One JSON object per line: {&quot;source&quot;: ..., &quot;target&quot;: ...}; bytes that are not valid UTF-8 are replaced with \ufffd</translation>
    </message>
    <message>
        <source>Код возврата 3: готово, но некоторые папки или файлы не удалось прочитать; они перечислены в stderr, остальные файлы обработаны.</source>
        <translation>Exit status 3: done, but some folders or files could not be read; they are listed on stderr and the other files were processed.</translation>
    </message>
    <message>
        <source>Если в целевой директории уже есть одно из новых имён, переместить её содержимое в корзину (после вопроса на терминале)</source>
        <translation>If the target directory already holds one of the new names, move what it holds to the Trash (after a question on the terminal)</translation>
    </message>
    <message>
        <source>Очищать без вопроса; без терминала --clear работает только с этим флагом</source>
        <translation>Clear without asking; without a terminal --clear works only with this flag</translation>
    </message>
    <message>
        <source>Прервано сразу: копии, не получившие своих имён, удалены.</source>
        <translation>Ended at once: the copies that had not got their names were removed.</translation>
    </message>
    <message>
        <source>Резервная копия: вторая директория, куда каждый файл копируется под тем же именем</source>
        <translation>Backup: a second directory that gets a copy of every file under the same name</translation>
    </message>
    <message>
        <source>Проверять копии: читать каждую копию с диска и сравнивать с исходным файлом (XXH64) до того, как она получит имя; по умолчанию включено</source>
        <translation>Verify copies: read every copy back from the disk and compare it with its source (XXH64) before it gets its name; on by default</translation>
    </message>
    <message>
        <source>Ход копирования строками JSON в stdout, в конце объект со следующим стартовым номером и числом файлов в каждой директории</source>
        <translation>The copying's progress as JSON lines on stdout, and at the end an object with the next start number and the number of files in each destination</translation>
    </message>
</context>
<context>
    <name>kadrum::CoreText</name>
    <message>
        <source>Целевая директория не указана</source>
        <translation>No target directory given</translation>
    </message>
    <message>
        <source>Стартовый номер должен быть положительным числом</source>
        <translation>The start number must be a positive number</translation>
    </message>
    <message>
        <source>Проверка на конфликты</source>
        <translation>Checking for conflicts</translation>
    </message>
    <message>
        <source>Очистка директории...</source>
        <translation>Clearing the directory...</translation>
    </message>
    <message>
        <source>Переименование...</source>
        <translation>Renaming...</translation>
    </message>
    <message>
        <source>Не удалось скопировать %1 в %2: %3</source>
        <translation>Could not copy %1 to %2: %3</translation>
    </message>
    <message>
        <source>Не удалось прочитать %1: %2</source>
        <translation>Could not read %1: %2</translation>
    </message>
    <message>
        <source>Не удалось скопировать %1: это не обычный файл</source>
        <translation>Could not copy %1: it is not a regular file</translation>
    </message>
    <message>
        <source>Файл %1 изменился во время копирования; копия не сохранена</source>
        <translation>File %1 changed while it was being copied; the copy was not kept</translation>
    </message>
    <message>
        <source>Не удалось записать на диск содержимое каталога %1: %2</source>
        <translation>Could not write the entries of directory %1 to the disk: %2</translation>
    </message>
    <message>
        <source>Нельзя очищать %1: это корневая или домашняя директория или директория над ней</source>
        <translation>Cannot clear %1: it is the root or the home directory or a directory above it</translation>
    </message>
    <message>
        <source>Нельзя очищать %1: в ней лежат исходные файлы списка</source>
        <translation>Cannot clear %1: it holds source files of the list</translation>
    </message>
    <message>
        <source>Нельзя очищать %1: на этом томе нет корзины (%2: %3); ничего не удалено</source>
        <translation>Cannot clear %1: there is no Trash on this volume (%2: %3); nothing was deleted</translation>
    </message>
    <message>
        <source>Нельзя очищать %1: это не директория</source>
        <translation>Cannot clear %1: it is not a directory</translation>
    </message>
    <message>
        <source>Нельзя очищать %1: это корзина или директория в ней</source>
        <translation>Cannot clear %1: it is the Trash or a directory inside it</translation>
    </message>
    <message>
        <source>Директория %1 изменилась во время очистки</source>
        <translation>Directory %1 changed during the clearing</translation>
    </message>
    <message>
        <source>Не удалось завести корзину %1: %2</source>
        <translation>Could not create the Trash %1: %2</translation>
    </message>
    <message>
        <source>Не удалось переместить %1 в корзину %2: %3</source>
        <translation>Could not move %1 to the Trash %2: %3</translation>
    </message>
    <message>
        <source>Не удалось записать %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>Не удалось удалить %1: %2</source>
        <translation>Could not delete %1: %2</translation>
    </message>
    <message>
        <source>это символьная ссылка</source>
        <translation>it is a symbolic link</translation>
    </message>
    <message>
        <source>это не каталог</source>
        <translation>it is not a directory</translation>
    </message>
    <message>
        <source>владелец — другой пользователь</source>
        <translation>it is owned by another user</translation>
    </message>
    <message>
        <source>Не удалось прочитать папку %1: %2</source>
        <translation>Could not read folder %1: %2</translation>
    </message>
    <message>
        <source>нет места на устройстве</source>
        <translation>no space left on the device</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>операция не позволена</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>нет такого файла или каталога</source>
        <translation>no such file or directory</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>файл с таким именем уже существует</source>
        <translation>a file with that name already exists</translation>
    </message>
    <message>
        <source>это каталог</source>
        <translation>is a directory</translation>
    </message>
    <message>
        <source>часть пути не является каталогом</source>
        <translation>a part of the path is not a directory</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>устройство или ресурс занято</source>
        <translation>device or resource busy</translation>
    </message>
    <message>
        <source>слишком много открытых файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>операция не поддерживается</source>
        <translation>operation not supported</translation>
    </message>
    <message>
        <source>слишком много уровней символьных ссылок</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>каталог не пуст</source>
        <translation>directory not empty</translation>
    </message>
    <message>
        <source>ссылка между разными устройствами</source>
        <translation>link across devices</translation>
    </message>
    <message>
        <source>нет такого устройства</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>устаревший дескриптор файла</source>
        <translation>stale file handle</translation>
    </message>
    <message>
        <source>время ожидания истекло</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>ресурс временно недоступен</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>Скопировано %1 из %2, осталось %3</source>
        <translation>Copied %1 of %2, %3 left</translation>
    </message>
    <message>
        <source>Не удалось открыть целевую директорию %1: %2</source>
        <translation>Could not open the target directory %1: %2</translation>
    </message>
    <message>
        <source>В %1 сейчас пишет другой запуск Кадрума; дождитесь его окончания</source>
        <translation>Another Kadrum run is writing into %1 now; wait until it has finished</translation>
    </message>
    <message>
        <source>ru_RU.UTF-8</source>
        <extracomment>The C library locale for the texts of system errors; &quot;C&quot; for English.</extracomment>
        <translation>C</translation>
    </message>
    <message>
        <source>Дата в имени файла содержит &quot;/&quot;: &quot;%1&quot;. Подкаталоги задаются только знаком &quot;\&quot;</source>
        <translation>The date in the file name contains &quot;/&quot;: &quot;%1&quot;. Subdirectories are made only by &quot;\&quot;</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Добавление фотографий отменено</source>
        <translation>Adding photos was cancelled</translation>
    </message>
    <message>
        <source>Не удалось прочитать время файла</source>
        <translation>Invalid argument to date encode</translation>
    </message>
    <message>
        <source>&apos;%1&apos; не является датой и временем</source>
        <translation>&apos;%1&apos; is not a valid date and time</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;: %2</source>
        <translation>Cannot open file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;: это не обычный файл</source>
        <translation>Cannot open file &quot;%1&quot;: it is not a regular file</translation>
    </message>
    <message>
        <source>Файл повреждён</source>
        <translation>The file is damaged</translation>
    </message>
    <message>
        <source>&apos;%1&apos; не является целым числом</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Неизвестное расширение файла изображения (.%1)</source>
        <translation>Unknown picture file extension (.%1)</translation>
    </message>
    <message>
        <source>Не удалось разобрать изображение: %1</source>
        <translation>Cannot decode the picture: %1</translation>
    </message>
    <message>
        <source>Недопустимый индекс</source>
        <translation>Invalid index</translation>
    </message>
    <message>
        <source>Не удалось прочитать значение &apos;%1&apos;</source>
        <translation>Failed to get data for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Неверный тип значения &apos;%1&apos;</source>
        <translation>Invalid data type for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Не удалось записать значение &apos;%1&apos;</source>
        <translation>Failed to set data for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Непредвиденная ошибка: %1</source>
        <translation>Unexpected error: %1</translation>
    </message>
    <message>
        <source>Не удалось прочитать копию %1 для проверки: %2</source>
        <translation>Could not read the copy %1 back to verify it: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать %1: при повторном чтении получены другие данные (XXH64 %2, затем %3); копия в %4 не сохранена</source>
        <translation>Could not read %1: reading it again gave other data (XXH64 %2, then %3); the copy at %4 was not kept</translation>
    </message>
    <message>
        <source>Копия файла %1 в %2 не совпадает с ним и после повторной записи: XXH64 файла %3, копии %4</source>
        <translation>The copy of %1 at %2 still differs from it after being written again: XXH64 of the file %3, of the copy %4</translation>
    </message>
    <message>
        <source>%1: скопировано и проверено файлов: %2</source>
        <translation>%1: files copied and verified: %2</translation>
    </message>
    <message>
        <source>%1: скопировано файлов: %2</source>
        <translation>%1: files copied: %2</translation>
    </message>
    <message>
        <source>В директории резервной копии %1 уже есть файлы с заданными именами; её Кадрум не очищает. Ничего не скопировано</source>
        <translation>The backup directory %1 already holds files with the new names; Kadrum never clears it. Nothing was copied</translation>
    </message>
    <message>
        <source>Резервную копию нельзя делать в %1: это целевая директория, директория в ней или над ней</source>
        <translation>The backup cannot go to %1: it is the target directory, a directory inside it or above it</translation>
    </message>
    <message>
        <source>Недостаточно места для копий в %1: нужно %2 МБ, свободно %3 МБ, не хватает %4 МБ</source>
        <translation>Not enough room for the copies in %1: %2 MB needed, %3 MB free, %4 MB short</translation>
    </message>
    <message>
        <source>Недостаточно места для копий в %1 и %2 (один том): нужно %3 МБ, свободно %4 МБ, не хватает %5 МБ</source>
        <translation>Not enough room for the copies in %1 and %2 (one volume): %3 MB needed, %4 MB free, %5 MB short</translation>
    </message>
    <message>
        <source>Копирование: %1 из %2 МБ, %3 МБ/с</source>
        <translation>Copying: %1 of %2 MB, %3 MB/s</translation>
    </message>
    <message>
        <source>Проверка копий: %1 из %2 МБ, %3 МБ/с</source>
        <translation>Verifying copies: %1 of %2 MB, %3 MB/s</translation>
    </message>
    <message>
        <source>Добавлено %1, пропущено масками %2 (%3)</source>
        <translation>Added %1, left out by the masks %2 (%3)</translation>
    </message>
</context>
<context>
    <name>kadrum::ErrorBox</name>
    <message>
        <source>Кадрум</source>
        <translation>Kadrum</translation>
    </message>
</context>
<context>
    <name>kadrum::MetadataModel</name>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Производитель</source>
        <translation>Maker</translation>
    </message>
</context>
<context>
    <name>kadrum::NamesPreviewModel</name>
    <message>
        <source>уже существует</source>
        <translation>already exists</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Новое имя</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>уже есть в резервной копии</source>
        <translation>already in the backup</translation>
    </message>
    <message>
        <source>Резервная копия</source>
        <translation>Backup</translation>
    </message>
</context>
<context>
    <name>kadrum::PhotoListModel</name>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Время съемки</source>
        <translation>Shot time</translation>
    </message>
    <message>
        <source>Директория</source>
        <translation>Directory</translation>
    </message>
    <message>
        <source>Время файла</source>
        <translation>File time</translation>
    </message>
    <message>
        <source>%1 дн.</source>
        <translation>%1 d</translation>
    </message>
    <message>
        <source>%1 ч</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Время сдвинуто на %1</source>
        <translation>Time shifted by %1</translation>
    </message>
    <message>
        <source>Нет времени съёмки, используется время файла</source>
        <translation>No shot time; the file time is used</translation>
    </message>
</context>
<context>
    <name>kadrum::PreviewBox</name>
    <message>
        <source>Видео, %1</source>
        <translation>Video, %1</translation>
    </message>
    <message>
        <source>Видео</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>В raw-файле нет встроенного превью</source>
        <translation>This raw file carries no preview</translation>
    </message>
    <message>
        <source>Файл не найден: он удалён или перемещён после добавления</source>
        <translation>File not found: it was deleted or moved after it was added</translation>
    </message>
</context>
<context>
    <name>kadrum::RunController</name>
    <message>
        <source>Копирование остановлено</source>
        <translation>Copying stopped</translation>
    </message>
    <message>
        <source>Копирование остановлено.</source>
        <translation>Copying stopped.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kadrum::TAboutFrm</name>
    <message>
        <source>О программе &quot;Кадрум&quot;</source>
        <translation>About &quot;Kadrum&quot;</translation>
    </message>
    <message>
        <source>Кадрум</source>
        <translation>Kadrum</translation>
    </message>
    <message>
        <source>Кадрум переименовывает серии фотографий для удобной каталогизации.</source>
        <translation>Kadrum renames series of photos for easy cataloguing.</translation>
    </message>
    <message>
        <source>Имя файла составляется из даты файла или съемки фотографии и порядкового номера по указанному шаблону.</source>
        <translation>A file&apos;s name is made of the photo&apos;s file or shot date and a sequence number, by the given template.</translation>
    </message>
    <message>
        <source>Посвящается</source>
        <translation>Dedicated</translation>
    </message>
    <message>
        <source>всем, кто снимает</source>
        <translation>to everyone who takes pictures</translation>
    </message>
    <message>
        <source>и бережно хранит свои фотографии.</source>
        <translation>and keeps them with care.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Домашняя страница:</source>
        <translation>Home Page:</translation>
    </message>
    <message>
        <source>Эл. почта:</source>
        <translation>EMail:</translation>
    </message>
</context>
<context>
    <name>kadrum::TAddFilesDlg</name>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Все поддерживаемые</source>
        <translation>All supported</translation>
    </message>
    <message>
        <source>Фото</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Raw</translation>
    </message>
    <message>
        <source>HEIC/HEIF/AVIF</source>
        <translation>HEIC/HEIF/AVIF</translation>
    </message>
    <message>
        <source>Видео</source>
        <translation>Videos</translation>
    </message>
</context>
<context>
    <name>kadrum::TConfirmClearFrm</name>
    <message>
        <source>В целевой директории уже есть файлы с заданными именами.</source>
        <translation>The target directory already holds files with the given names.</translation>
    </message>
    <message>
        <source>Очистить директорию</source>
        <translation>Clear directory</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Очистка директории</source>
        <translation>Clearing the directory</translation>
    </message>
    <message>
        <source>Прошлая очистка этой директории была прервана; в ней осталась часть файлов.</source>
        <translation>An earlier clearing of this directory was cut short; some of its files are still there.</translation>
    </message>
    <message>
        <source>Директория: %1</source>
        <translation>Directory: %1</translation>
    </message>
    <message>
        <source>В корзину будет перемещено файлов: %1, поддиректорий: %2. Место на диске освободится, когда корзину очистят.</source>
        <translation>Files to move to the Trash: %1, subdirectories: %2. Their disk space is freed when the Trash is emptied.</translation>
    </message>
    <message>
        <source>Останутся на месте (другие тома): %1</source>
        <translation>Kept in place (other volumes): %1</translation>
    </message>
</context>
<context>
    <name>kadrum::TMainFrm</name>
    <message>
        <source>Кадрум</source>
        <translation>Kadrum</translation>
    </message>
    <message>
        <source>Использовать время</source>
        <translation>Use the time of</translation>
    </message>
    <message>
        <source>Справка по формату шаблона</source>
        <translation>Help on the template format</translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Передвинуть вверх</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Передвинуть вниз</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Выберите директорию</source>
        <translation>Choose a directory</translation>
    </message>
    <message>
        <source>IMG_0001.CR3, IMG_0001.JPG и IMG_0001.xmp из одной директории получат один номер</source>
        <translation>IMG_0001.CR3, IMG_0001.JPG and IMG_0001.xmp of one directory get one number</translation>
    </message>
    <message>
        <source>&amp;Добавить файлы...</source>
        <translation>&amp;Add files...</translation>
    </message>
    <message>
        <source>&amp;Удалить файл</source>
        <translation>&amp;Remove file</translation>
    </message>
    <message>
        <source>&amp;Очистить список</source>
        <translation>&amp;Clear list</translation>
    </message>
    <message>
        <source>&amp;Настройки...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>по &amp;Названию</source>
        <translation>by &amp;Name</translation>
    </message>
    <message>
        <source>по времени &amp;Файла</source>
        <translation>by &amp;File time</translation>
    </message>
    <message>
        <source>по времени &amp;Съемки</source>
        <translation>by &amp;Shot time</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>&amp;Метаданные...</source>
        <translation>&amp;Metadata...</translation>
    </message>
    <message>
        <source>&amp;Сдвиг времени...</source>
        <translation>&amp;Time shift...</translation>
    </message>
    <message>
        <source>Выделить снимки этой &amp;камеры</source>
        <translation>&amp;Select this camera&apos;s shots</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Сортировка</source>
        <translation>&amp;Sort</translation>
    </message>
    <message>
        <source>С&amp;правка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Копия файла настроек сохранена в &apos;%1&apos;</source>
        <translation>A copy of the settings file is kept in &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&amp;Целевая директория</source>
        <translation>&amp;Target directory</translation>
    </message>
    <message>
        <source>&amp;Нумерация с</source>
        <translation>&amp;Numbering from</translation>
    </message>
    <message>
        <source>&amp;Один номер для файлов одного снимка</source>
        <translation>One num&amp;ber for the files of one shot</translation>
    </message>
    <message>
        <source>Резервная копия в</source>
        <translation>Backup to</translation>
    </message>
    <message>
        <source>Необязательно: вторая директория, куда каждый файл копируется под тем же именем</source>
        <translation>Optional: a second directory that gets a copy of every file under the same name</translation>
    </message>
    <message>
        <source>Проверять копии</source>
        <translation>Verify copies</translation>
    </message>
    <message>
        <source>Каждая копия читается с диска и сравнивается с исходным файлом, прежде чем получит своё имя</source>
        <translation>Each copy is read back from the disk and compared with its source before it gets its name</translation>
    </message>
    <message>
        <source>&amp;Шаблон</source>
        <translation>Te&amp;mplate</translation>
    </message>
    <message>
        <source>Фай&amp;ла</source>
        <translation>F&amp;ile</translation>
    </message>
    <message>
        <source>Съе&amp;мки</source>
        <translation>Sh&amp;ot</translation>
    </message>
    <message>
        <source>Добавить д&amp;иректорию...</source>
        <translation>Add &amp;directory...</translation>
    </message>
    <message>
        <source>&amp;Формат Шаблона...</source>
        <translation>&amp;Template Format...</translation>
    </message>
    <message>
        <source>&amp;Выполнить</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>С&amp;брос</source>
        <translation>R&amp;eset</translation>
    </message>
    <message>
        <source>&amp;Предпросмотр имён...</source>
        <translation>&amp;Names preview...</translation>
    </message>
    <message>
        <source>Выберите директорию резервной копии</source>
        <translation>Choose the backup directory</translation>
    </message>
    <message>
        <source>Список файлов пуст</source>
        <translation>The list of files is empty</translation>
    </message>
    <message>
        <source>Не указана целевая директория</source>
        <translation>No target directory given</translation>
    </message>
    <message>
        <source>Файлов: %1</source>
        <translation>Files: %1</translation>
    </message>
    <message>
        <source>Выделено: %1 (%2)</source>
        <translation>Selected: %1 (%2)</translation>
    </message>
    <message>
        <source>Съемка: %1</source>
        <translation>Shoot: %1</translation>
    </message>
    <message>
        <source>Съемка: %1 – %2</source>
        <translation>Shoot: %1 – %2</translation>
    </message>
</context>
<context>
    <name>kadrum::TMetadataFrm</name>
    <message>
        <source>Метаданные</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Копировать показанные строки в буфер обмена</source>
        <translation>Copy the rows shown to the clipboard</translation>
    </message>
    <message>
        <source>Метаданные: </source>
        <translation>Metadata: </translation>
    </message>
    <message>
        <source>Метаданных нет</source>
        <translation>No metadata</translation>
    </message>
    <message>
        <source>Метаданных нет: </source>
        <translation>No metadata: </translation>
    </message>
    <message>
        <source>Тегов: %1</source>
        <translation>Tags: %1</translation>
    </message>
    <message>
        <source>Файл не удаётся прочитать: </source>
        <translation>The file cannot be read: </translation>
    </message>
    <message>
        <source>Тегов: %1 из %2</source>
        <translation>Tags: %1 of %2</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kadrum::TNamesPreviewFrm</name>
    <message>
        <source>Предпросмотр имён</source>
        <translation>Names preview</translation>
    </message>
    <message>
        <source>уже существует</source>
        <translation>already exists</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Файлов без времени съёмки: %1, для них используется время файла</source>
        <translation>Files without a shot time: %1; their file times are used</translation>
    </message>
</context>
<context>
    <name>kadrum::TOptionsFrm</name>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Маски файлов</source>
        <translation>File masks</translation>
    </message>
    <message>
        <source>При добавлении директорий из них будут выбираться только файлы подходящие по указанным маскам</source>
        <translation>When directories are added, only the files that match the given masks are taken from them</translation>
    </message>
    <message>
        <source>Для разделения масок используйте точку с запятой (;)</source>
        <translation>Separate the masks with a semicolon (;)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Все поддерживаемые</source>
        <translation>All supported</translation>
    </message>
</context>
<context>
    <name>kadrum::TTemplateHelpFrm</name>
    <message>
        <source>Формат простой:</source>
        <translation>The format is simple:</translation>
    </message>
    <message>
        <source>Можно создавать поддиректории:</source>
        <translation>Subdirectories can be made:</translation>
    </message>
    <message>
        <source>Формат шаблона</source>
        <translation>Template format</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kadrum::TTimeShiftFrm</name>
    <message>
        <source>Сдвиг времени</source>
        <translation>Time shift</translation>
    </message>
    <message>
        <source> дн.</source>
        <translation> d</translation>
    </message>
    <message>
        <source> ч</source>
        <translation> h</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>неизвестная камера</source>
        <translation>unknown camera</translation>
    </message>
    <message>
        <source>Снимков: %1. Камеры: %2.</source>
        <translation>Shots: %1. Cameras: %2.</translation>
    </message>
    <message>
        <source>&amp;Сдвинуть на</source>
        <translation>&amp;Shift by</translation>
    </message>
    <message>
        <source>По &amp;опорному снимку</source>
        <translation>By a &amp;reference shot</translation>
    </message>
    <message>
        <source>Сн&amp;имок:</source>
        <translation>Sh&amp;ot:</translation>
    </message>
    <message>
        <source>&amp;Настоящее время съемки:</source>
        <translation>&amp;True shot time:</translation>
    </message>
</context>
<context>
    <name>kadrum::TWaitFrm</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Выполнение...</source>
        <translation>Running...</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Открыть папку</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Скопировано файлов: %1</source>
        <translation>Files copied: %1</translation>
    </message>
    <message>
        <source>Скопировано файлов: %1 в %2</source>
        <translation>Files copied: %1 to %2</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
</TS>
