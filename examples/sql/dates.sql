-- Three-field records of name, size and date, with the date in m/d/yy form, as the
-- database exported dates.
DROP TABLE IF EXISTS dated;
CREATE TABLE dated(name TEXT, bytes TEXT, date TEXT, vol TEXT, cat TEXT, descr TEXT);
.mode csv
.import volumes.txt dated
.headers off
.mode list
.separator "," "\r\n"
.once dates.txt
SELECT trim(name), trim(bytes), replace(ltrim(trim(date), '0'), '-', '/') FROM dated ORDER BY vol, name;
